// SPDX-License-Identifier: MIT
// The Windows backend and the launcher against the real registry, file system and process
// calls. Run under wine by the cross build; it also runs on Windows, as an administrator,
// because it writes its own values below HKEY_LOCAL_MACHINE (wine lets anyone do that, and
// opens HKLM keys with 0x2003F where Windows would ask for elevation).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sysinfo/SysInfo.h"
#include "platform/MonotonicClock.h"
#include "platform/Platform.h"

namespace {

// Runs the registry reads, file search, program start, clock, code page conversion and launcher on
// the live system. Registry tests write their values through TestKeys below this root;
// RedirectedRegistry puts the same root before the keys the launcher opens, so ShowSystemInfo
// meets those values and no others. TempFolder holds the files of a test, and a copy of the marker
// program placed there leaves its record beside itself, where WaitForRecord picks it up. Both
// helpers clean up in their destructors, so a test that stops at a fatal assertion leaves through
// the same path.
const char* const kTestRoot = "SOFTWARE\\ZaprionTest";

// Reads the calling thread's last error at the moment of the call, so it has to run before another
// Win32 call replaces the code.
std::string LastErrorText() {
    return "error " + std::to_string(GetLastError());
}

// A scratch folder under %TEMP%, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        // Shared by every TempFolder in the process. Together with the process id it keeps names
        // apart: process 1234 makes zaprion-test-1234-1, then zaprion-test-1234-2.
        static int counter = 0;
        // GetTempPathA ends its result with a backslash, so none is added here.
        path_ = std::string(base) + "zaprion-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { Remove(path_); }
    // Each object owns its folder; a copy would remove it while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    // Works depth first, because RemoveDirectoryA takes only an empty folder: files and subfolders
    // go first, the folder itself last.
    static void Remove(const std::string& folder) {
        WIN32_FIND_DATAA entry{};
        const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = entry.cFileName;
                // Following these two would recurse into the same folder or climb into its parent.
                // The continue jumps to the loop condition, so FindNextFileA still moves on.
                if (name == "." || name == "..") {
                    continue;
                }
                const std::string full = folder + "\\" + name;
                // DeleteFileA refuses a read-only file, and the file search tests make such files.
                // The folder check below uses the attributes from the search, which this call does
                // not alter.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    Remove(full);
                } else {
                    DeleteFileA(full.c_str());
                }
            } while (FindNextFileA(search, &entry));
            // Closed before the folder is removed, since an open search handle keeps the folder in
            // use.
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }

    std::string path_;
};

// Replaces a file that exists. The function returns void because ASSERT_NE needs that; a failure
// leaves this helper only, and the calling test goes on, marked as failed.
void WriteTextFile(const std::string& path, const std::string& text) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path << ": " << LastErrorText();
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Returns at most the first 4096 bytes. A file that cannot be opened and one without content both
// give an empty string, which WaitForRecord takes as "not yet".
std::string ReadFileText(const std::string& path) {
    // Full sharing lets this open succeed while another handle to the file is still held for
    // writing or renaming.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string text(4096, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to what was read; after a failed read the count is 0 and the text ends up
    // empty.
    text.resize(read);
    return text;
}

// Polls for the record a started marker program writes; empty when none came in 60 s.
std::string WaitForRecord(const std::string& program) {
    const std::string record = program + ".txt";
    // 1200 rounds with a pause of 50 ms each give the 60 s.
    for (int i = 0; i < 1200; ++i) {
        // Seen but not readable yet: wine's rename keeps the file open a moment longer.
        if (GetFileAttributesA(record.c_str()) != INVALID_FILE_ATTRIBUTES) {
            if (std::string text = ReadFileText(record); !text.empty()) {
                return text;
            }
        }
        Sleep(50);
    }
    return {};
}

// A copy of the marker program, which is built beside this test.
std::string CopyMarker(const std::string& destination) {
    // The marker names its record after its own path, so each copy writes into the folder of the
    // test that made it.
    const std::string marker = platform::ProgramFolder() + "\\zaprion_marker.exe";
    if (!CopyFileA(marker.c_str(), destination.c_str(), FALSE)) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the path is returned all the same.
        ADD_FAILURE() << "copying " << marker << ": " << LastErrorText();
    }
    return destination;
}

// Our own keys under HKLM\SOFTWARE\ZaprionTest, removed afterwards.
class TestKeys {
public:
    // Deletes the test root with all keys below it.
    ~TestKeys() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kTestRoot); }

    // Stores exactly size bytes of data (the data pointer may hold more).
    void Set(const std::string& subKey, const std::string& name, DWORD type, const void* data,
             DWORD size) {
        HKEY key = nullptr;
        const std::string path = std::string(kTestRoot) + "\\" + subKey;
        // Creates missing keys along the whole path in one call, so a deep subKey needs no
        // preparation; an existing key is just opened.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        // A query without a data buffer returns the stored size alone. The cases at the buffer
        // limit depend on a single byte, so a null added by the registry must not go unnoticed.
        DWORD stored = 0;
        ASSERT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &stored),
                  ERROR_SUCCESS);
        // Closed ahead of the size check, so that a mismatch does not leave the key open.
        RegCloseKey(key);
        ASSERT_EQ(stored, size) << "the registry stored another size than asked";
    }

    // A string value, with or without its closing null. Without it, the byte after the
    // text is made non-null: RegSetValueExA would otherwise count that null in.
    void SetString(const std::string& subKey, const std::string& name, const std::string& text,
                   bool closingNull = true) {
        // For "abc" this is either "abc" and a null, stored as 4 bytes, or "abcX", stored as 3:
        // the X lies behind the stored part and never reaches the registry.
        const std::string data = text + (closingNull ? '\0' : 'X');
        Set(subKey, name, REG_SZ, data.data(),
            static_cast<DWORD>(text.size() + (closingNull ? 1 : 0)));
    }

    // Makes a key without values, for tests where the key is there but the value is not.
    void AddKey(const std::string& subKey) {
        HKEY key = nullptr;
        const std::string path = std::string(kTestRoot) + "\\" + subKey;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

// The system registry with every key moved below our test root, so that the launcher reads
// its two well-known entries without the test touching the system's own.
class RedirectedRegistry final : public platform::Registry {
public:
    long OpenKey(platform::RegKey root, const std::string& subKey, std::uint32_t options,
                 std::uint32_t access, platform::RegKey* key) override {
        // The root handle stays as given; only the path changes. "SOFTWARE\A" is opened as
        // "SOFTWARE\ZaprionTest\SOFTWARE\A", the same path TestKeys::Set builds from that subKey.
        return system_.OpenKey(root, std::string(kTestRoot) + "\\" + subKey, options, access, key);
    }
    long QueryValue(platform::RegKey key, const std::string& valueName, std::uint32_t* type,
                    unsigned char* data, std::uint32_t* size) override {
        // Needs no redirection, because the key already comes from OpenKey above.
        return system_.QueryValue(key, valueName, type, data, size);
    }
    long CloseKey(platform::RegKey key) override { return system_.CloseKey(key); }

private:
    platform::Registry& system_ = platform::SystemRegistry();
};

// ---- ReadRegValue on the real registry -------------------------------------------------

struct RegCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold only
    // letters and digits.
    const char* name;
    DWORD type;
    std::string data;  // stored as it is: a string's closing null is part of it
    // The expected return value. It can be true while the text stays as passed, as for the value
    // types that are not converted.
    bool found;
    std::string text;  // valueText afterwards; the caller passes "before"
};

std::string Chars(std::size_t count) {
    return std::string(count, 'x');
}

class ReadRegValueTest : public testing::TestWithParam<RegCase> {};

TEST_P(ReadRegValueTest, ReadsTheValueByItsRules) {
    const RegCase& c = GetParam();
    TestKeys keys;
    std::string data = c.data + 'X';  // a non-null byte after the data, see TestKeys
    // The size comes from c.data, not from the longer copy, so the added X is not stored.
    keys.Set("Values", "Value", c.type, data.data(), static_cast<DWORD>(c.data.size()));

    // A starting text that no stored value equals tells "left alone" from "emptied".
    std::string text = "before";
    EXPECT_EQ(ReadRegValue(platform::SystemRegistry(), platform::kHKeyLocalMachine,
                           std::string(kTestRoot) + "\\Values", "Value", text),
              c.found);
    EXPECT_EQ(text, c.text);
}

// The limit is 1024 bytes, the null included: 1023 characters and a null fit, as do 1024 without
// one, but 1024 and a null make 1025 and count as absent. Numbers are stored low byte first, so 05
// 01 00 00 is 0x105, or 261, and four FF bytes read as signed give -1. Literals with a null inside
// or at the end are passed with their length, as the string would otherwise stop at the first
// null.
INSTANTIATE_TEST_SUITE_P(
    Registry, ReadRegValueTest,
    testing::Values(
        RegCase{"StringWithClosingNull", REG_SZ, std::string("C:\\Tools\\tool.exe", 18), true,
                "C:\\Tools\\tool.exe"},
        RegCase{"StringWithoutClosingNull", REG_SZ, "C:\\Tools\\tool.exe", true,
                "C:\\Tools\\tool.exe"},
        RegCase{"Chars1023AndNullReadWhole", REG_SZ, Chars(1023) + '\0', true, Chars(1023)},
        RegCase{"Chars1024WithoutNullFillTheBuffer", REG_SZ, Chars(1024), true, Chars(1024)},
        RegCase{"Chars1024AndNullCountAsAbsent", REG_SZ, Chars(1024) + '\0', false, ""},
        RegCase{"Number261", REG_DWORD, std::string("\x05\x01\x00\x00", 4), true, "261"},
        RegCase{"NumberAllFFIsMinusOne", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), true, "-1"},
        RegCase{"ExpandableStringLeftAsPassed", REG_EXPAND_SZ,
                std::string("%SystemRoot%\\x.exe", 19), true, "before"},
        RegCase{"BinaryLeftAsPassed", REG_BINARY, std::string("\x01\x02\x03", 3), true, "before"}),
    [](const testing::TestParamInfo<RegCase>& info) { return std::string(info.param.name); });

TEST(ReadRegValueAbsence, MissingValueAndMissingKeyEmptyTheText) {
    TestKeys keys;
    // With the key present, the first call fails at the value; the second, on another path, fails
    // at the key.
    keys.AddKey("Values");
    std::string text = "before";
    EXPECT_FALSE(ReadRegValue(platform::SystemRegistry(), platform::kHKeyLocalMachine,
                              std::string(kTestRoot) + "\\Values", "Missing", text));
    EXPECT_EQ(text, "");
    // Set again because the first call emptied it; otherwise the last check would pass even if the
    // second call never touched the text.
    text = "before";
    EXPECT_FALSE(ReadRegValue(platform::SystemRegistry(), platform::kHKeyLocalMachine,
                              std::string(kTestRoot) + "\\NoSuchKey", "Value", text));
    EXPECT_EQ(text, "");
}

TEST(ReadRegValueAbsence, ZeroByteValueIsAFailure) {
    TestKeys keys;
    // Size 0 stores no byte at all. This is neither a found nor an absent value: the read throws
    // instead of returning false.
    keys.Set("Values", "Empty", REG_SZ, "X", 0);
    std::string text = "before";
    EXPECT_THROW(ReadRegValue(platform::SystemRegistry(), platform::kHKeyLocalMachine,
                              std::string(kTestRoot) + "\\Values", "Empty", text),
                 std::runtime_error);
}

// ---- File search ------------------------------------------------------------------------

struct FileCase {
    const char* name;
    // Also selects what the test creates, so 0 and the folder attribute are never applied to a
    // file.
    DWORD attributes;  // 0: no file at all; FILE_ATTRIBUTE_DIRECTORY: a folder
    bool found;
};

class FindOrdinaryFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(FindOrdinaryFileTest, MatchesOrdinaryAndReadOnlyFilesOnly) {
    const FileCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.File("HiTable.dat");
    // An exact comparison is enough, as the folder case carries this one attribute alone.
    if (c.attributes == FILE_ATTRIBUTE_DIRECTORY) {
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    } else if (c.attributes != 0) {
        WriteTextFile(path, "x");
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes));
        if (c.attributes != FILE_ATTRIBUTE_NORMAL) {  // normal reads back as archive
            // Makes sure the file system kept the attribute, or the case would test an ordinary
            // file under another name. The mask lets further attributes, such as archive, be set
            // as well.
            ASSERT_EQ(GetFileAttributesA(path.c_str()) & c.attributes, c.attributes);
        }
    }
    EXPECT_EQ(platform::FindOrdinaryFile(path), c.found);
}

// Hidden or system rules a file out, even combined with read-only, which by itself does not.
INSTANTIATE_TEST_SUITE_P(
    Files, FindOrdinaryFileTest,
    testing::Values(FileCase{"Ordinary", FILE_ATTRIBUTE_NORMAL, true},
                    FileCase{"Archive", FILE_ATTRIBUTE_ARCHIVE, true},
                    FileCase{"ReadOnly", FILE_ATTRIBUTE_READONLY, true},
                    FileCase{"Hidden", FILE_ATTRIBUTE_HIDDEN, false},
                    FileCase{"System", FILE_ATTRIBUTE_SYSTEM, false},
                    FileCase{"ReadOnlyAndHidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
                             false},
                    FileCase{"Folder", FILE_ATTRIBUTE_DIRECTORY, false},
                    FileCase{"Missing", 0, false}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// ---- Starting programs and the shell ---------------------------------------------------

TEST(StartProgram, StartsWithANormalActivatedWindowAndDoesNotWait) {
    TempFolder folder;
    // The space in the name matters: the command line check below passes only if the path was
    // quoted as a whole.
    const std::string program = CopyMarker(folder.File("started tool.exe"));
    ASSERT_TRUE(platform::StartProgram(program));
    const std::string record = WaitForRecord(program);
    // Stops here, since the searches below would only repeat the failure on an empty record.
    ASSERT_FALSE(record.empty()) << "the started program left no record";
    EXPECT_NE(record.find("usesShowWindow=1\n"), std::string::npos) << record;
    EXPECT_NE(record.find("show=1\n"), std::string::npos) << record;  // SW_SHOWNORMAL
    EXPECT_NE(record.find("commandLine=\"" + program + "\""), std::string::npos) << record;
}

// Covers a path with no file, a file that is no executable, a folder and an empty path; each must
// come back as false.
TEST(StartProgram, ReportsAProgramThatCannotStart) {
    TempFolder folder;
    WriteTextFile(folder.File("not a program.exe"), "plain text");
    EXPECT_FALSE(platform::StartProgram(folder.File("missing.exe")));
    EXPECT_FALSE(platform::StartProgram(folder.File("not a program.exe")));
    EXPECT_FALSE(platform::StartProgram(folder.Path()));
    EXPECT_FALSE(platform::StartProgram(""));
}

TEST(ShellOpen, HandsTheDocumentToTheShellWithANormalWindow) {
    TempFolder folder;
    const std::string program = CopyMarker(folder.File("opened.exe"));
    EXPECT_TRUE(platform::ShellOpen(program));
    const std::string record = WaitForRecord(program);
    ASSERT_FALSE(record.empty()) << "the shell started nothing";
    // Checks the show state only, not the command line, which the shell puts together itself.
    EXPECT_NE(record.find("show=1\n"), std::string::npos) << record;
}

// ---- Program folder and code page --------------------------------------------------------

TEST(ProgramFolder, HoldsThisProgramAndHasNoTrailingSeparator) {
    const std::string folder = platform::ProgramFolder();
    // Must stop the test when it fails, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    // Relies on the test being built as tst_win32.exe. CopyMarker joins its path the same way,
    // with its own backslash.
    EXPECT_TRUE(platform::FindOrdinaryFile(folder + "\\tst_win32.exe")) << folder;
}

// Windows stamps input messages with its tick count (GetMessageTime), milliseconds since it
// started: the game's clock must count on the same time line, not from the program's start. The
// performance counter's long uptimes must not overflow on the way to nanoseconds either.
TEST(MonotonicClock, RunsWithTheTickCountThatStampsMessages) {
    // The tick count is taken on both sides of our clock, so a delay between the calls widens the
    // allowed range instead of failing the test. With 100000 before and 100020 after, 99950 to
    // 100070 passes.
    const auto before = static_cast<std::int64_t>(GetTickCount64());
    const std::int64_t oursMs = platform::MonotonicNanoseconds() / 1'000'000;
    const auto after = static_cast<std::int64_t>(GetTickCount64());
    // The tick count moves in steps of up to 16 ms.
    constexpr std::int64_t kSlackMs = 50;
    EXPECT_GE(oursMs, before - kSlackMs);
    EXPECT_LE(oursMs, after + kSlackMs);
}

class CodePage : public testing::Test {
protected:
    // The expected bytes hold for code page 1252 alone. A skip in SetUp also keeps the test body
    // from running.
    void SetUp() override {
        if (GetACP() != 1252) {
            GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
        }
    }
};

TEST_F(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Counts in an int, as a char could never reach 256 and the loop would not end. The range
    // includes bytes that 1252 leaves unassigned, such as 0x81, and they must come back too.
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::u16string text = platform::FromCodePage(all);
    // One UTF-16 unit for each byte, so the byte value serves as the index below: 0x80 is the euro
    // sign, while 0xE9 keeps its number.
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0xE9], u'\u00E9');
    EXPECT_EQ(platform::ToCodePage(text), all);
}

TEST_F(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarksNotLookAlikes) {
    // U+0100 is an A with a macron. A best-fit conversion would turn it into a plain A, which is
    // the look-alike ruled out here.
    EXPECT_EQ(platform::ToCodePage(u"A\u0100B"), "A?B");
    EXPECT_EQ(platform::ToCodePage(u"\u0418\u0432\u0430\u043D"), "????");
    // Characters that 1252 does have keep their own bytes: the euro sign becomes 0x80 and U+00EB
    // becomes 0xEB.
    EXPECT_EQ(platform::ToCodePage(u"\u20ACZo\u00EB"), "\x80Zo\xEB");
}

// ---- ShowSystemInfo end to end ----------------------------------------------------------

// The real search and start, watched; the message is captured instead of shown.
struct Launcher {
    RedirectedRegistry registry;
    std::vector<std::string> searched;
    std::vector<std::string> started;
    std::vector<std::string> messages;

    // The callbacks append to this object's lists and are used while ShowSystemInfo runs, so the
    // launcher has to outlive that call.
    void Run() {
        ShowSystemInfo(
            SysInfoServices{registry,
                            [this](const std::string& path) {
                                // Noted before the real call, here and for starts, so that
                                // attempts that fail are listed too.
                                searched.push_back(path);
                                return platform::FindOrdinaryFile(path);
                            },
                            [this](const std::string& path) {
                                started.push_back(path);
                                return platform::StartProgram(path);
                            },
                            [this](const std::string& text) { messages.push_back(text); }});
    }
};

// Its value PATH names the program itself, complete with folder and file name.
const char* const kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Its value MSINFO names only a folder; the launcher adds a backslash and MSINFO32.EXE.
const char* const kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

TEST(ShowSystemInfo, StartsTheProgramTheFirstEntryNames) {
    TestKeys keys;
    TempFolder folder;
    const std::string program = CopyMarker(folder.File("first tool.exe"));
    keys.SetString(kToolKey, "PATH", program);
    // A usable second entry is present as well, so the empty search list shows that the first one
    // wins without a look at the folder.
    keys.SetString(kFolderKey, "MSINFO", folder.Path());
    Launcher launcher;
    launcher.Run();
    EXPECT_EQ(launcher.started, std::vector<std::string>{program});
    EXPECT_TRUE(launcher.searched.empty());
    EXPECT_TRUE(launcher.messages.empty());
    // The list proves only that a start was asked for; the record proves that the program ran.
    EXPECT_FALSE(WaitForRecord(program).empty());
}

TEST(ShowSystemInfo, StartsTheToolInTheSecondEntrysFolder) {
    TestKeys keys;
    TempFolder folder;
    const std::string program = CopyMarker(folder.File("MSINFO32.EXE"));
    keys.SetString(kFolderKey, "MSINFO", folder.Path());
    Launcher launcher;
    launcher.Run();
    EXPECT_EQ(launcher.started, std::vector<std::string>{program});
    EXPECT_TRUE(launcher.messages.empty());
    EXPECT_FALSE(WaitForRecord(program).empty());
}

TEST(ShowSystemInfo, KeepsTheDoubledBackslashOfAFolderEndingInOne) {
    TestKeys keys;
    TempFolder folder;
    const std::string program = CopyMarker(folder.File("MSINFO32.EXE"));
    // The folder ends in a backslash and the launcher adds another. Windows treats the doubled
    // separator as one, so the file is still found, and its record lies beside the copy under the
    // plain path.
    keys.SetString(kFolderKey, "MSINFO", folder.Path() + "\\");
    Launcher launcher;
    launcher.Run();
    const std::string doubled = folder.Path() + "\\\\MSINFO32.EXE";
    EXPECT_EQ(launcher.searched, std::vector<std::string>{doubled});
    EXPECT_EQ(launcher.started, std::vector<std::string>{doubled});
    EXPECT_TRUE(launcher.messages.empty());
    const std::string record = WaitForRecord(program);
    EXPECT_NE(record.find("commandLine=\"" + doubled + "\""), std::string::npos) << record;
}

TEST(ShowSystemInfo, FirstEntryNamingAMissingProgramEndsInTheMessage) {
    TestKeys keys;
    TempFolder folder;
    // The tool is ready in the second entry's folder, so a fallback would succeed and show up in
    // the lists.
    CopyMarker(folder.File("MSINFO32.EXE"));
    keys.SetString(kToolKey, "PATH", folder.File("missing.exe"));
    keys.SetString(kFolderKey, "MSINFO", folder.Path());
    Launcher launcher;
    launcher.Run();
    // The failed start is listed because the path is noted before the attempt.
    EXPECT_EQ(launcher.started, std::vector<std::string>{folder.File("missing.exe")});
    EXPECT_TRUE(launcher.searched.empty()) << "the second entry must not be read";
    EXPECT_EQ(launcher.messages, std::vector<std::string>{kSysInfoUnavailable});
}

TEST(ShowSystemInfo, FolderWithoutTheToolEndsInTheMessage) {
    TestKeys keys;
    TempFolder folder;
    // The folder exists but is empty, so the search fails and no start is tried.
    keys.SetString(kFolderKey, "MSINFO", folder.Path());
    Launcher launcher;
    launcher.Run();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(launcher.messages, std::vector<std::string>{kSysInfoUnavailable});
}

TEST(ShowSystemInfo, NeitherEntryEndsInTheMessageOnce) {
    TestKeys keys;
    // Creates the test root itself, so the lookups fail at the two entries and not at a missing
    // root.
    keys.AddKey("Nothing");
    Launcher launcher;
    launcher.Run();
    EXPECT_TRUE(launcher.started.empty());
    // Comparing the whole list also catches a second message, one for each missing entry.
    EXPECT_EQ(launcher.messages, std::vector<std::string>{kSysInfoUnavailable});
}

}  // namespace
