#include "accessories/about/about_scrivex.h"

namespace scrivex {

namespace {

using K = ControlKind;

// The maker lines sit in rows 2 to 9 of the client area, between the title line and OK.
constexpr ControlSpec kControls[] = {
    {K::Label, "Label1", -1, "", 1, 14, 1, 32, "\"Scrivex\" Contact DataBase V2.10", 4, 7},
    {K::Label, "Label2", -1, "", 3, 1, 1, 60, "Scrivex text editor", -1, -1, -1, cf::AlignCentre},
    {K::Label, "Label3", -1, "", 5, 1, 1, 60, "Written by the Scrivex developers", -1, -1, -1,
     cf::AlignCentre},
    {K::Label, "Label4", -1, "", 7, 1, 1, 60, "Free software", -1, -1, -1, cf::AlignCentre},
    {K::CommandButton, "Command1", -1, "", 12, 24, 3, 12, "OK", -1, -1, -1, cf::Default},
};

}  // namespace

AboutScrivex::AboutScrivex() : Form("AboutScrivex") {
    setCaption("About  Scrivex  ");
    move({3, 8, 17, 64});
    addControls(kControls);
    Command1().onClick = [this](int) { Command1_Click(); };
}

void AboutScrivex::Command1_Click() {
    unload();
}

}  // namespace scrivex
