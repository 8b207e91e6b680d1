// The menu mode of one window (private to the form's implementation).
#pragma once

#include "platform/forms/form.h"

namespace scrivex {

struct Form::MenuState {
    int title = -1;        // position in the bar's titles; -1: menu mode is off
    bool dropped = false;  // the title's drop-down is open
    int item = -1;         // highlighted item of the drop-down, -1 for none
};

}  // namespace scrivex
