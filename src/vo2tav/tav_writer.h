#pragma once
// Puts the merged model out as a TAV interval model.

#include <string>

#include "vo2tav/model_element.h"

namespace vo2tav {

struct WriteResult {
    bool ok = true;
    std::string message;  // on failure: the one line to report, with its CR LF
    // Ratio bounds of 0 or below (a scale value of 0 or below, or its reciprocal): written
    // or, when not finite, left out, and no bound in volink either way.
    int droppedBounds = 0;
};

// Appends the TAV text (CR LF line ends) to out. On a structural failure the lines
// produced before it stay in out and the result carries the message.
WriteResult WriteTav(const ConverterModel& model, std::string& out);

}  // namespace vo2tav
