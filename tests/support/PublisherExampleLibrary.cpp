/*
 * Builds the publisher-style sample library with LibraryDocumentBuilder and returns it as indented
 * XML, one element per line. Nine Paths texts, five companies and four signers are referred to by
 * each item's {path, company, signer} triple, -1 meaning none. The lambda gives every item its six
 * remaining attributes in one fixed order.
 */
#include "PublisherExampleLibrary.h"

#include "LibraryDocumentBuilder.h"

namespace appatlas {

std::string PublisherExampleLibrary()
{
    using A = LibraryDocumentBuilder::Attributes;
    // PathLevel says how many directory names the item's Paths text holds
    // (0 for any directory); the matcher does not read it.
    const auto fields = [](const char* display, const char* description, int level, int type, int canClose,
                           const char* softId) -> A {
        return {{"DisplayName", display},
                {"Description", description},
                {"PathLevel", level},
                {"ProcessType", type},
                {"CanClose", canClose},
                {"SoftId", softId}};
    };
    // MaxItemId 25 equals the highest id used; ids 7 to 9 and 14 to 19 are unused. Items 3 and 4
    // share Downloads and differ only by company; items 5 and 6 share Temp, one with a signer, the
    // other with a company; the second id 6 is the repeated one. Signers 2 and 3 differ only in
    // letter case. Item 10 has no path, item 13 no path, company or signer, and the last group's
    // name is a whole path.
    return LibraryDocumentBuilder()
        .Path(1, "Windows")
        .Path(2, "Windows\\System32")
        .Path(3, "Acme Writer")
        .Path(4, "Program Files\\Acme Writer")
        .Path(5, "Foo Tools")
        .Path(6, "Bar\\Setup")
        .Path(7, "Downloads")
        .Path(8, "Temp")
        .Path(9, "Zed Suite")
        .Company(1, "Foo Software")
        .Company(2, "Baz Corp")
        .Company(3, "Quux Ltd.")
        .Company(4, "Acme Inc.")
        .Company(5, "Microsoft Corporation")
        .Signer(1, "Qux Code Signing")
        .Signer(2, "Acme Inc.")
        .Signer(3, "ACME INC.")
        .Signer(4, "Microsoft Windows")
        .MaxItemId(25)
        .Group("setup.exe")
        .Item(1, {5, 1, -1}, fields("Foo Tools Setup", "Foo Tools setup", 1, 1, 1, "foo.setup"))
        .Item(2, {6, -1, -1}, fields("Bar Setup", "Bar setup", 2, 1, 1, "bar.setup"))
        .Item(3, {7, 1, -1}, fields("Foo Updater", "Foo updater", 1, 1, 1, "foo.updater"))
        .Item(4, {7, 2, -1}, fields("Baz Setup", "Baz setup", 1, 1, 1, "baz.setup"))
        .Item(5, {8, -1, 1}, fields("Qux Setup", "Qux setup", 1, 1, 1, "qux.setup"))
        .Item(6, {8, 3, -1}, fields("Quux Setup", "Quux setup", 1, 1, 1, "quux.setup"))
        .Item(6, {9, -1, -1}, fields("Zed Setup", "Zed setup", 1, 1, 1, "zed.setup"))
        .Group("writer.exe")
        .Item(10, {-1, 4, 3}, fields("Acme Writer", "Acme Writer Portable", 0, 1, 1, "acme.writer.portable"))
        .Item(11, {4, 4, 3}, fields("Acme Writer", "Acme Writer", 2, 1, 1, "acme.writer"))
        .Item(12, {3, 4, 3}, fields("Acme Writer", "Acme Writer (per user)", 1, 1, 1, "acme.writer.user"))
        .Item(13, {-1, -1, -1}, fields("Beta Writer", "Beta Writer", 0, 1, 1, "beta.writer"))
        .Group("notepad.exe")
        .Item(20, {2, 5, 4}, fields("Notepad", "Text editor", 2, 2, 1, "win.notepad"))
        .Item(21, {1, 5, 4}, fields("Notepad", "Text editor", 1, 2, 1, "win.notepad"))
        .Group("cmd.exe")
        .Item(22, {2, 5, 4}, fields("Command Prompt", "Command interpreter", 2, 2, 0, "win.cmd"))
        .Group("explorer.exe")
        .Item(23, {1, 5, 4}, fields("Windows Explorer", "Windows shell", 1, 2, 0, "win.explorer"))
        .Group("taskmgr.exe")
        .Item(24, {2, 5, 4}, fields("Task Manager", "Task manager", 2, 2, 0, "win.taskmgr"))
        .Group("C:\\bin\\tool.exe")
        .Item(25, {-1, -1, -1}, fields("Tool", "Command-line tool", 0, 1, 1, "tool"))
        .IndentedXml();
}

}  // namespace appatlas
