// The About box: the product's title and version line, a few lines about who makes it, and
// an OK button that closes it. Shown modeless from the editor's and the contacts window's
// Help menus; it keeps no state between openings.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace scrivex {

class AboutScrivex : public Form {
  public:
    AboutScrivex();

    Label& Label1() const { return get<Label>("Label1"); }
    CommandButton& Command1() const { return get<CommandButton>("Command1"); }

    void Command1_Click();
};

}  // namespace scrivex
