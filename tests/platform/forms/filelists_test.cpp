/*
 * Checks the file, folder and drive lists at two levels: first pattern matching, path normalising
 * and mount-table parsing as plain functions, then the controls on a headless form over real
 * folders. The fixture gives each test a fresh temporary folder and an unshown form, and can
 * record the file list's events so that their order is checked along with the resulting state.
 * Tests that send keys or clicks show the form first; the others work through the setters.
 * Failures are checked by error number, together with proof that the list kept its former state.
 */
#include "platform/forms/filelists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/errors.h"
#include "platform/forms/form.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

namespace fs = std::filesystem;

using testing_files::errorOf;

// Changes ASCII letters only and leaves other bytes alone. A second pass changes nothing, which
// lets the upper-casing cascade in the typed-name test come to an end.
std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

// Returns a copy, so a list can be compared with its own earlier contents after a failed call.
std::vector<std::string> itemsOf(const ListBox& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.listCount(); ++i) out.push_back(l.list(i));
    return out;
}

// --- Rules without a window ---

TEST(Patterns, MatchLikeThePc) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A "?" needs exactly one character, while a closing ".*" also accepts a name without a dot.
    // Semicolons separate alternatives, and a space after one is ignored. An empty pattern, or one
    // of semicolons alone, matches nothing. The "\x81" literal is split because the b and e that
    // follow are hex digits and would join the escape.
    const Case cases[] = {
        {"README.TXT", "*.txt", true},
        {"readme.txt", "*.TXT", true},
        {"notes.txt.bak", "*.txt", false},
        {"Makefile", "*.*", true},
        {"Makefile", "*", true},
        {".bashrc", "*.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbc", "a?c", false},
        {"main.c", "*.c;*.h", true},
        {"main.h", "*.c; *.h", true},
        {"main.cpp", "*.c;*.h", false},
        {"Makefile", "make*.*", true},
        {"a.b.c", "*.c", true},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"x", "", false},
        {"x", ";;", false},
        {"READ.ME", "read.me", true},
        {"READ.ME", "read.m", false},
        // Shown names are in the PC set, whose accented small letters have capitals too.
        {"caf\x82.txt", "CAF\x90.TXT", true},
        {"\x81"
         "ber.txt",
         "\x9a*", true},
        {"caf\x82.txt", "CAFE.TXT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(Paths, NormalisedLexically) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // The base is used only for relative paths: "../v" on "/home/u" becomes "/home/u/../v" and
    // then "/home/v". An empty path gives the base itself, and ".." at the root stays there.
    const Case cases[] = {
        {"/", "/x", "/"},
        {"/a/b/", "/x", "/a/b"},
        {"//a//b", "/x", "/a/b"},
        {"/a/./b/../c", "/x", "/a/c"},
        {"/..", "/x", "/"},
        {"docs", "/home/u", "/home/u/docs"},
        {"../v", "/home/u", "/home/v"},
        {"", "/home/u", "/home/u"},
        {"..", "/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizePath(c.path, c.base), c.expected) << c.path;
}

TEST(Drives, MountTableGivesUserFileSystems) {
    // The fields are device, mount point, type and options. A space in a mount point is written as
    // the octal escape \040, and the result must hold a real space. The USB stick is listed twice
    // but expected once, and the line with a single field is skipped.
    const char* table =
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/sda2 / ext4 rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
        "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "/dev/sda2 /etc/hosts ext4 rw 0 0\n"
        "server:/share /srv/share nfs4 rw 0 0\n"
        "tmpfs /mnt/ram tmpfs rw 0 0\n"
        "tmpfs /mnt/tool/env/v1 tmpfs ro 0 0\n"
        "/dev/sdc1 /run/media/user/CARD exfat rw 0 0\n"
        "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "garbage\n";
    // Passing the folder check in keeps the test off the real disk. Here only /etc/hosts counts as
    // a file, so its mount gives no drive although its type is ext4.
    auto isFolder = [](const std::string& p) { return p != "/etc/hosts"; };
    const std::vector<std::string> expected = {"/",          "/home",    "/media/user/USB STICK",
                                               "/srv/share", "/mnt/ram", "/run/media/user/CARD"};
    EXPECT_EQ(drivesFromMountTable(table, "/home/user", isFolder), expected);

    // The home folder on the root file system adds nothing; "/" stays first even when the
    // table lists it late or not at all.
    EXPECT_EQ(drivesFromMountTable("/dev/sdb1 /mnt/usb vfat rw 0 0\n", "/root", isFolder),
              (std::vector<std::string>{"/", "/mnt/usb"}));
    EXPECT_EQ(drivesFromMountTable("", "", isFolder), std::vector<std::string>{"/"});
}

TEST(Drives, DriveOfIsTheLongestWholeComponentPrefix) {
    // "/homer/x" begins with the text "/home" but not with that component, so it falls to "/". The
    // ".." is resolved before matching: "/media/usb/../x" is "/media/x", which is no longer on the
    // stick.
    const std::vector<std::string> drives = {"/", "/home", "/media/usb"};
    EXPECT_EQ(driveOf("/home/user/docs", drives), "/home");
    EXPECT_EQ(driveOf("/homer/x", drives), "/");
    EXPECT_EQ(driveOf("/media/usb", drives), "/media/usb");
    EXPECT_EQ(driveOf("/media/usb/../x", drives), "/");
    EXPECT_EQ(driveOf("/x", {"/home"}), "");
    // This reads the mounts of the machine running the test, so only the first entry can be known.
    EXPECT_EQ(mountedDrives().front(), "/");
}

// --- The lists on a real form over a real temporary folder ---

class ListsForm : public Form {
  public:
    ListsForm() : Form("frmLists") {
        static const ControlSpec table[] = {
            {ControlKind::FileList, "filList", -1, "", 1, 1, 11, 16},
            {ControlKind::DriveList, "drvList", -1, "", 1, 19, 1, 16},
            {ControlKind::DirList, "dirList", -1, "", 3, 19, 9, 16},
        };
        addControls(table);
        // The drive test expects this caption as the title of the error box.
        setCaption("Lists");
        move({0, 0, 16, 40});
    }
};

class FileListsTest : public ::testing::Test {
  protected:
    // The form is built but not shown, and the application owns it; the pointer must be fetched
    // again after an unload.
    void SetUp() override { form_ = &h_.app().form<ListsForm>(); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // list reads the folder. Any folder in the name must already exist.
    void put(const std::string& name) const { std::ofstream(dir_ + "/" + name) << "x"; }
    void folder(const std::string& name) const { fs::create_directories(dir_ + "/" + name); }

    FileList& files() { return form_->get<FileList>("filList"); }
    DirList& dirs() { return form_->get<DirList>("dirList"); }
    DriveList& drives() { return form_->get<DriveList>("drvList"); }

    // Records the file list's events in the order they come.
    void record(FileList& l) {
        // Logs the pattern instead of the path, to show which pattern is already in force when the
        // path reaction runs.
        l.onPathChange = [&](int) { events_.push_back("path:" + l.pattern()); };
        l.onPatternChange = [&](int) { events_.push_back("pattern"); };
        l.onClick = [&](int) { events_.push_back("click:" + l.fileName()); };
        l.onDblClick = [&](int) { events_.push_back("dblclick:" + l.fileName()); };
    }

    testing_files::TempFolder folder_;  // its locked folder is opened up again to go
    // Resolves symbolic links, because the paths are compared as text, in one test with a path
    // taken from the process's current folder. It reads folder_, which must therefore be declared
    // first.
    std::string dir_ = fs::canonical(folder_.path()).string();
    Headless h_;
    ListsForm* form_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(FileListsTest, FileListShowsMatchingFilesOnlySorted) {
    for (const char* n : {"README.TXT", "notes.txt", "Makefile", "b.c", "a.h"}) put(n);
    folder("docs.txt");  // a folder, even with a file's name, is never listed
    // A link to an existing file is listed like a file; the next one points nowhere and is left
    // out.
    fs::create_symlink(dir_ + "/notes.txt", dir_ + "/link.txt");
    fs::create_symlink(dir_ + "/gone", dir_ + "/dead.txt");
    FileList& l = files();
    record(l);

    l.setPath(dir_);
    EXPECT_EQ(l.path(), dir_);
    // The order ignores case: Makefile comes between link.txt and notes.txt.
    EXPECT_EQ(itemsOf(l), (std::vector<std::string>{"a.h", "b.c", "link.txt", "Makefile",
                                                    "notes.txt", "README.TXT"}));
    l.setPattern("*.TXT");
    EXPECT_EQ(itemsOf(l), (std::vector<std::string>{"link.txt", "notes.txt", "README.TXT"}));
    // Neither this call nor the next changes anything, since "/." normalises to the same folder,
    // so neither adds an event.
    l.setPattern("*.TXT");
    l.setPath(dir_ + "/.");
    EXPECT_EQ(events_, (std::vector<std::string>{"path:*.*", "pattern"}));

    // A missing folder, or a file named as the folder: 76, and the list stays.
    EXPECT_EQ(errorOf([&] { l.setPath(dir_ + "/nowhere"); }), kErrPathNotFound);
    EXPECT_EQ(errorOf([&] { l.setPath(dir_ + "/notes.txt"); }), kErrPathNotFound);
    EXPECT_EQ(l.path(), dir_);
    EXPECT_EQ(l.listCount(), 3);
}

TEST_F(FileListsTest, TypedNameWithFolderMovesTheListThenAccepts) {
    folder("docs");
    put("docs/README.TXT");
    put("docs/other.doc");
    FileList& l = files();
    l.setPath(dir_);
    record(l);
    // The window upper-cases the pattern in its pattern reaction, as the file dialog does.
    l.onPatternChange = [&](int) {
        events_.push_back("pattern");
        // This raises the event again from inside the handler. The first call turns "readme.txt"
        // into "README.TXT", the second sets the same text and raises nothing, hence two "pattern"
        // entries.
        l.setPattern(upper(l.pattern()));
    };

    l.setFileName("docs/readme.txt");
    // The path reaction already sees the new pattern; the upper-casing cascade ends when the
    // pattern no longer changes; the on-disk spelling is selected.
    EXPECT_EQ(events_, (std::vector<std::string>{"path:readme.txt", "pattern", "pattern",
                                                 "click:README.TXT", "dblclick:README.TXT"}));
    EXPECT_EQ(l.path(), dir_ + "/docs");
    EXPECT_EQ(l.pattern(), "README.TXT");
    EXPECT_EQ(l.fileName(), "README.TXT");
}

TEST_F(FileListsTest, TypedNameCases) {
    // Two names that differ only in case need a file system that tells them apart.
    for (const char* n : {"README.TXT", "Readme.txt", "notes.txt"}) put(n);
    folder("docs");
    struct Case {
        const char* text;
        std::vector<std::string> events;
        std::string path;  // relative to the temporary folder; "/" for the root
        std::string pattern;
    };
    // A plain name that finds a file is selected and accepted, with a click and then a double
    // click. Wildcards only set the pattern, even where files match, and so does a name that is
    // not found. "*.*" is already the pattern, so it raises nothing.
    const Case cases[] = {
        // Exact spelling wins over another that matches only without regard to case.
        {"Readme.txt", {"pattern", "click:Readme.txt", "dblclick:Readme.txt"}, "", "Readme.txt"},
        {"readme.TXT", {"pattern", "click:README.TXT", "dblclick:README.TXT"}, "", "readme.TXT"},
        {"*.txt", {"pattern"}, "", "*.txt"},
        {"read?e.txt", {"pattern"}, "", "read?e.txt"},
        {"missing.txt", {"pattern"}, "", "missing.txt"},
        {"*.*", {}, "", "*.*"},
        // An existing folder with no file part moves the list and keeps the pattern.
        {"docs", {"path:*.*"}, "docs", "*.*"},
        {"docs/", {"path:*.*"}, "docs", "*.*"},
        // The root keeps its "/".
        {"/", {"path:*.*"}, "/", "*.*"},
        {"/no-such-file.q", {"path:no-such-file.q", "pattern"}, "/", "no-such-file.q"},
    };
    for (const Case& c : cases) {
        FileList& l = files();
        // The list is put back before recording starts, because each case moves its path or
        // pattern. The handlers are removed after each case, so these calls run silently.
        l.setPattern("*.*");
        l.setPath(dir_);
        events_.clear();
        record(l);
        l.setFileName(c.text);
        EXPECT_EQ(events_, c.events) << c.text;
        // Turns the case's short form into a full path: "/" is the root, empty is the temporary
        // folder, and "docs" is the folder below it.
        EXPECT_EQ(l.path(), c.path == "/"    ? "/"
                            : c.path.empty() ? dir_
                                             : dir_ + "/" + c.path)
            << c.text;
        EXPECT_EQ(l.pattern(), c.pattern) << c.text;
        l.onPathChange = l.onPatternChange = l.onClick = l.onDblClick = nullptr;
    }
}

// A name on disk in UTF-8 is typed in capitals, accented letters included: the list takes
// the file as it takes README.TXT for readme.txt.
TEST_F(FileListsTest, TypedNameIgnoresTheCaseOfAccentedLetters) {
    put("caf\xc3\xa9.txt");
    FileList& l = files();
    l.setPath(dir_);
    record(l);
    // The disk holds the accented letter as the UTF-8 bytes C3 A9, while the list shows it as the
    // single byte 82. The capital typed here is byte 90, so matching has to fold case beyond
    // ASCII.
    l.setFileName("CAF\x90.TXT");
    EXPECT_EQ(events_,
              (std::vector<std::string>{"pattern", "click:caf\x82.txt", "dblclick:caf\x82.txt"}));
    l.onPathChange = l.onPatternChange = l.onClick = l.onDblClick = nullptr;
}

TEST_F(FileListsTest, TypedNameInMissingFolderChangesNothing) {
    put("a.txt");
    FileList& l = files();
    l.setPath(dir_);
    // Selected before recording starts, so its click is not logged. The selection must survive
    // both failures.
    l.setListIndex(0);
    record(l);
    EXPECT_EQ(errorOf([&] { l.setFileName("nowhere/a.txt"); }), kErrPathNotFound);
    // Here a.txt is a file used as a folder, which gives the same error as a missing folder.
    EXPECT_EQ(errorOf([&] { l.setFileName(dir_ + "/a.txt/b"); }), kErrPathNotFound);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(l.path(), dir_);
    EXPECT_EQ(l.pattern(), "*.*");
    EXPECT_EQ(l.fileName(), "a.txt");
}

TEST_F(FileListsTest, EnterOnFileListDoubleClicksOnlyWithASelection) {
    put("a.txt");
    FileList& l = files();
    l.setPath(dir_);
    record(l);
    // Without a selection the list does not claim Enter.
    EXPECT_TRUE(l.wantsKey(keyOf(key::Enter)) == false);
    // This selection raises the click seen below; Enter adds only the double click.
    l.setListIndex(0);
    EXPECT_TRUE(l.wantsKey(keyOf(key::Enter)));
    form_->show();
    l.setFocus();
    h_.press(key::Enter);
    EXPECT_EQ(events_, (std::vector<std::string>{"click:a.txt", "dblclick:a.txt"}));
}

TEST_F(FileListsTest, DirListShowsAncestorsAndSubfolders) {
    for (const char* n : {"docs/b", "docs/A", "docs/.hidden", "docs/c"}) folder(n);
    put("docs/file.txt");
    DirList& d = dirs();
    int changes = 0;
    d.onChange = [&](int) { ++changes; };

    d.setPath(dir_ + "/docs/");
    EXPECT_EQ(d.path(), dir_ + "/docs");
    EXPECT_EQ(changes, 1);
    // Builds the expected tree from the real path, with one more space for each level. For
    // "/tmp/x/docs" it is "/", " tmp", "  x", "   docs", and the subfolders follow with four
    // spaces.
    std::vector<std::string> expected{"/"};
    std::string indent;
    for (const auto& part : fs::path(dir_ + "/docs").relative_path()) {
        indent += ' ';
        expected.push_back(indent + part.string());
    }
    // Taken before the subfolders are added, so it is the index of the open folder's own entry.
    const int own = static_cast<int>(expected.size()) - 1;
    // Subfolders sort without regard to case, with the dotted name last, and file.txt is left out.
    for (const char* sub : {"A", "b", "c", ".hidden"}) expected.push_back(indent + " " + sub);
    EXPECT_EQ(itemsOf(d), expected);
    EXPECT_EQ(d.listIndex(), own);
    EXPECT_EQ(d.highlightedPath(), dir_ + "/docs");

    // The entry two below the folder's own is its second subfolder, b. Moving the highlight does
    // not open it.
    d.setListIndex(own + 2);
    EXPECT_EQ(d.highlightedPath(), dir_ + "/docs/b");
    d.setListIndex(0);
    EXPECT_EQ(d.highlightedPath(), "/");

    // Same path: no Change. Relative paths come from the current path.
    d.setPath(dir_ + "/docs");
    d.setPath("c/..");
    EXPECT_EQ(changes, 1);
    d.setPath("..");
    EXPECT_EQ(d.path(), dir_);
    EXPECT_EQ(changes, 2);

    // A missing folder and a file: 76, the list unchanged.
    const auto before = itemsOf(d);
    EXPECT_EQ(errorOf([&] { d.setPath("nowhere"); }), kErrPathNotFound);
    EXPECT_EQ(errorOf([&] { d.setPath("docs/file.txt"); }), kErrPathNotFound);
    EXPECT_EQ(d.path(), dir_);
    EXPECT_EQ(itemsOf(d), before);
    EXPECT_EQ(changes, 2);

    d.setPath("/");
    EXPECT_EQ(d.list(0), "/");
    EXPECT_EQ(d.listIndex(), 0);
    EXPECT_EQ(d.list(1).substr(0, 1), " ");
}

// A directory list reads its folder before the window gives it its size; once sized it must
// show the tree from "/" rather than scroll its own entry to the top.
TEST_F(FileListsTest, DirListBuiltFromTheTableShowsTheTreeFromTheRoot) {
    folder("sub");
    std::string before = fs::current_path().string();
    // The new form's folder list starts in the process's current folder, so that is changed just
    // for the construction. It is put back at once because it applies to the whole process.
    fs::current_path(dir_ + "/sub");
    // The form from SetUp has already read its folder. It must be unloaded, and the pending work
    // run, before the application is asked for a form again.
    ASSERT_TRUE(form_->unload());
    h_.runUntilIdle();
    form_ = &h_.app().form<ListsForm>();
    fs::current_path(before);

    DirList& d = dirs();
    EXPECT_EQ(d.path(), dir_ + "/sub");
    EXPECT_EQ(d.topIndex(), 0);
    EXPECT_EQ(d.list(0), "/");
    // An entry's index equals its depth, and so its number of leading spaces: "sub" at index 3 is
    // shown with three.
    EXPECT_EQ(d.list(d.listIndex()), std::string(d.listIndex(), ' ') + "sub");
}

TEST_F(FileListsTest, DirListArrowsHighlightAndEnterOpens) {
    folder("a");
    folder("b");
    DirList& d = dirs();
    d.setPath(dir_);
    int changes = 0;
    d.onChange = [&](int) { ++changes; };
    EXPECT_TRUE(d.wantsKey(keyOf(key::Enter)));
    form_->show();
    d.setFocus();

    // The highlight starts on the open folder's own entry, so two Downs pass a and reach b.
    h_.press(key::Down);
    h_.press(key::Down);
    EXPECT_EQ(d.path(), dir_);
    EXPECT_EQ(d.highlightedPath(), dir_ + "/b");
    EXPECT_EQ(changes, 0);
    h_.press(key::Enter);
    EXPECT_EQ(d.path(), dir_ + "/b");
    EXPECT_EQ(changes, 1);
}

TEST_F(FileListsTest, MouseOpensFoldersAndChoosesDrives) {
    folder("a");
    folder("b");
    folder("usb");
    form_->show();
    DirList& d = dirs();
    d.setPath(dir_);
    // One click highlights, a double-click opens.
    const Rect dr = d.screenRect();
    // Folder a follows the open folder's own entry, and topIndex allows for a list that has
    // scrolled. With the own entry at 5 and topIndex 2, a is on row 4 of the list.
    const int rowOfA = dr.top + d.listIndex() + 1 - d.topIndex();
    h_.click(rowOfA, dr.left + 2);
    EXPECT_EQ(d.path(), dir_);
    EXPECT_EQ(d.highlightedPath(), dir_ + "/a");
    h_.doubleClick(rowOfA, dr.left + 2);
    EXPECT_EQ(d.path(), dir_ + "/a");

    DriveList& v = drives();
    v.setDrives({"/", dir_ + "/usb"});
    // Chosen before the handler is set, so that only the mouse's choice is counted.
    v.setDrive("/");
    int changes = 0;
    v.onChange = [&](int) { ++changes; };
    const Rect vr = v.screenRect();
    h_.click(vr.top, vr.left);  // opens the drop-down
    ASSERT_TRUE(v.droppedDown());
    const Rect list = v.dropDownRect();
    // The first drive is at top + 1, inside the drop-down, so top + 2 is the second.
    h_.click(list.top + 2, list.left + 1);  // the second drive
    EXPECT_EQ(v.drive(), dir_ + "/usb");
    EXPECT_EQ(changes, 1);
}

// Permission bits do not stop root: the lists run in a child that has given up root's
// rights and answers with the number of the first check that failed.
TEST_F(FileListsTest, UnreadableFolderRaisesPermissionDenied) {
    folder("locked");
    ::chmod(dir_.c_str(), 0755);
    // The parent folder's mode 0755 lets the child's user pass through it, so the refusal comes
    // from the locked folder itself.
    fs::permissions(dir_ + "/locked", fs::perms::none);
    DirList& d = dirs();
    d.setPath(dir_);
    // Result 1 means that the folder list gave the wrong error, 2 the file list, and 3 that the
    // folder list's path moved.
    const int failed = testing_files::inChild(
        [&] {
            if (errorOf([&] { d.setPath("locked"); }) != kErrPermissionDenied) return 1;
            if (errorOf([&] { files().setPath(dir_ + "/locked"); }) != kErrPermissionDenied)
                return 2;
            return d.path() == dir_ ? 0 : 3;
        },
        /*asNobody=*/true);
    EXPECT_EQ(failed, 0);
}

TEST_F(FileListsTest, DriveListChoosesAndRemembersDirectories) {
    folder("usb/sub");
    DriveList& v = drives();
    EXPECT_EQ(v.list(0), "/");
    // A drive whose mount point has vanished stands for media taken out.
    v.setDrives({"/", dir_ + "/usb", dir_ + "/gone"});
    EXPECT_EQ(itemsOf(v), (std::vector<std::string>{"/", dir_ + "/usb", dir_ + "/gone"}));
    v.setDrive("/");
    int changes = 0;
    v.onChange = [&](int) { ++changes; };

    v.setDrive(dir_ + "/usb/sub");  // any path on a drive chooses it
    EXPECT_EQ(v.drive(), dir_ + "/usb");
    EXPECT_EQ(v.text(), dir_ + "/usb");
    EXPECT_EQ(changes, 1);
    // Choosing a drive by a deeper path also remembers that path as the drive's current folder.
    // The query below finds the drive first, so any path on it gives the same answer.
    EXPECT_EQ(v.currentDirOf(dir_ + "/usb"), dir_ + "/usb/sub");
    EXPECT_EQ(v.currentDirOf(dir_ + "/usb/sub/x"), dir_ + "/usb/sub");
    v.setDrive(dir_ + "/usb");
    EXPECT_EQ(changes, 1);

    // The path is normalised before its drive is sought: "/tmp/../etc" becomes "/etc", which is on
    // "/".
    v.rememberDir("/tmp/../etc");
    EXPECT_EQ(v.currentDirOf("/"), "/etc");
    // A drive with nothing remembered answers with its own mount point.
    EXPECT_EQ(v.currentDirOf(dir_ + "/gone"), dir_ + "/gone");

    // The drive is in the list, but its folder does not exist. The error must leave the former
    // drive, selection and event count as they were.
    EXPECT_EQ(errorOf([&] { v.setDrive(dir_ + "/gone"); }), kErrDeviceUnavailable);
    EXPECT_EQ(v.drive(), dir_ + "/usb");
    EXPECT_EQ(v.listIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(FileListsTest, DriveListFollowsTheArrowsAndRefusesAnUnreadableDrive) {
    folder("usb");
    DriveList& v = drives();
    v.setDrives({"/", dir_ + "/usb", dir_ + "/gone"});
    v.setDrive("/");
    int changes = 0;
    v.onChange = [&](int) { ++changes; };
    form_->show();
    v.setFocus();

    h_.press(key::Down);
    EXPECT_EQ(v.drive(), dir_ + "/usb");
    EXPECT_EQ(changes, 1);

    h_.queueKey(key::Down);
    // The failed choice opens a message box, so the Enter that closes it has to be arranged before
    // the queued Down runs.
    h_.whenModal([&](Form&) { h_.queueKey(key::Enter); });
    h_.runUntilIdle();
    ASSERT_NE(h_.lastDialog(), nullptr);
    // Reached by key, the failure is shown in a box instead of being thrown to the caller as
    // setDrive does.
    EXPECT_EQ(h_.lastDialog()->text, "Device unavailable");
    EXPECT_EQ(h_.lastDialog()->title, "Lists");
    EXPECT_EQ(v.drive(), dir_ + "/usb");
    EXPECT_EQ(v.listIndex(), 1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace scrivex
