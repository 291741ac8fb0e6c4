/*
 * Runs two batch modes through PrintModelText, which loads the model, reports errors and gives the
 * exit status; the modes differ only in the formatter they pass.
 */
#include "volink/model/print_dominance.h"

#include "volink/model/dominance_lines.h"
#include "volink/model/print_weights.h"

namespace model {

int PrintDominance(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err) {
    return PrintModelText(fs, fileName, out, err, FormatDominanceLines);
}

int PrintRules(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
               std::ostream& err) {
    return PrintModelText(fs, fileName, out, err, FormatRulesLines);
}

}  // namespace model
