/*
 * Opens the About box on a headless screen, compares its properties with the text actually drawn,
 * and closes it once with Enter and once with a click on OK.
 */
#include <gtest/gtest.h>

#include "accessories/about/about_scrivex.h"
#include "support/headless.h"

namespace scrivex {
namespace {

AboutScrivex& showAbout(Headless& h) {
    h.run([&] { h.app().form<AboutScrivex>().show(); });
    return h.app().form<AboutScrivex>();
}

TEST(AboutBox, ShowsTheTitleLineAndTheMakerLines) {
    Headless h;
    AboutScrivex& about = showAbout(h);
    EXPECT_EQ(about.caption(), "About  Scrivex  ");
    EXPECT_EQ(about.rect(), (Rect{3, 8, 17, 64}));
    const std::string title = "\"Scrivex\" Contact DataBase V2.10";
    // Guards the literal itself: a slip in its escaped quotes or spacing stops the test here.
    ASSERT_EQ(title.size(), 32u);
    EXPECT_EQ(about.Label1().caption(), title);
    EXPECT_EQ(about.Label1().foreColor(), 4);
    EXPECT_EQ(about.Label1().backColor(), 7);
    EXPECT_EQ(about.defaultButton(), &about.Command1());
    EXPECT_EQ(about.Command1().caption(), "OK");
    // The title line sits in row 1 of the client area, from its column 14.
    EXPECT_EQ(h.find(title), (Point{about.clientRect().top + 1, about.clientRect().left + 14}));
    EXPECT_NE(h.find("Scrivex text editor"), (Point{-1, -1}));
    EXPECT_NE(h.find("Written by the Scrivex developers"), (Point{-1, -1}));
}

TEST(AboutBox, EnterOrAClickOnOkClosesIt) {
    Headless h;
    showAbout(h);
    h.press(key::Enter);
    EXPECT_FALSE(h.app().isLoaded<AboutScrivex>());

    // Enter unloaded the first window, so the box is shown again and a new reference fetched.
    AboutScrivex& again = showAbout(h);
    Rect ok = again.Command1().rect();
    Rect client = again.clientRect();
    // The button's rectangle is relative to the client area, so the client origin is added to get
    // screen coordinates; the point is one row below the button's top, halfway across.
    h.click(client.top + ok.top + 1, client.left + ok.left + ok.width / 2);
    EXPECT_FALSE(h.app().isLoaded<AboutScrivex>());
}

}  // namespace
}  // namespace scrivex
