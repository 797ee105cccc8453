/*
 * Runs a step and turns an exception into a ReportError call, so the walk around it goes on.
 */
#pragma once

#include <exception>

#include "platform/scene/component.h"

namespace engine {

template <class F>
void Lifecycle::Guarded(Component& c, const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    } catch (...) {
        ReportError(c, what, "unknown exception");
    }
}

}  // namespace engine
