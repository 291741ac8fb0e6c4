# The one configuration of build/ that every script shares (sourced, from the checkout's
# root), so that what one script built the next one reuses: the main job, the test command,
# the group demo and the screenshots all configure build/ alike.
# shellcheck shell=bash

volink_configure() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLINK_WERROR=ON >/dev/null
}
