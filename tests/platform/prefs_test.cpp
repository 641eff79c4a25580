/*
 * Checks that PlayerPrefs keeps typed values in memory, writes them to an SQLite file on Save, and
 * survives files that are damaged, locked, read-only or written by another program. Each store
 * test gets its own temporary folder and collects the messages PlayerPrefs emits; Reopen drops the
 * memory so that later reads show what reached the disk. RawDb looks at or disturbs the same file
 * from outside, through its own connection. Two rules recur: a problem is reported once, however
 * often Save is retried, and a file that could not be read is not overwritten. The last tests
 * cover how the data folder is chosen.
 */
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "support/scoped_env.hpp"
#include "support/unprivileged.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the bytes unchanged, zero bytes included. A file that cannot be opened reads as an empty
// string, so comparing with non-empty contents also proves that the file exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier contents. The temporary stream closes at the end of the statement, so the
// bytes can be read by others once this returns. The folder has to exist already.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A second program's connection to the same file.
class RawDb {
public:
    // SQLite creates the database when the file does not exist, which lets tests build one from
    // nothing.
    explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    // Runs one or more statements separated by semicolons, stopping at the first that fails, and
    // returns SQLite's result code.
    int Exec(const std::string& sql) {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The first column of the first row as text, or nullopt when there is no row.
    std::optional<std::string> One(const std::string& sql) {
        // Stays null if the statement does not compile; finalizing null does nothing, so one exit
        // path serves every outcome.
        sqlite3_stmt* st = nullptr;
        std::optional<std::string> out;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement and dies with it, so it is copied before the
            // finalize. An SQL NULL becomes an empty string, distinct from the nullopt for no row.
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// PlayerPrefs is static, so the open store and the message sink are shared between tests and must
// be put back after each. Opening is left to the tests, because many prepare the file first.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/lanerush-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir / "prefs.sqlite3";
        PlayerPrefs::SetMessageSink([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away, and after
        // Close, so that a message from closing still has somewhere to go.
        PlayerPrefs::Close();
        PlayerPrefs::SetMessageSink(nullptr);
        std::error_code ec;
        // Some tests take write permission off the folder, and without it the files inside could
        // not be deleted. The error code overloads keep a failed clean-up from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Close does not save, so unsaved changes are lost here and what is read afterwards comes from
    // the file.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file.string());
    }
    // Counts messages that contain the word, not occurrences: a message with it twice adds one.
    size_t CountMessages(const std::string& word) const {
        size_t n = 0;
        for (auto& m : messages)
            n += m.find(word) != std::string::npos;
        return n;
    }

    fs::path dir, file;
    std::vector<std::string> messages;
};

TEST_F(PrefsTest, ValuesSurviveReopenExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    // Values at the edges of float, where a round trip through text or a careless conversion would
    // show: the smallest denormal, both extremes, infinity and negative zero.
    const std::vector<std::pair<std::string, float>> floats = {
        {"vol", 0.75f},
        {"tenth", 0.1f},
        {"negzero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"km", 1234.5678f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"unicode", "Straße → 東京 🚗"},
        {"record", "1:0:0:0:0:0:0:0"},
        {"nul", std::string("a\0b", 3)},
        // Keys that would break a query built by pasting text.
        {"it's", "quote"},
        {"'; DROP TABLE prefs; --", "injection"},
        {"\"double\" %_?1", "wildcards"},
        {"", "empty key"}};

    PlayerPrefs::Open(file.string());
    for (auto& [k, v] : ints)
        PlayerPrefs::SetInt(k, v);
    for (auto& [k, v] : floats)
        PlayerPrefs::SetFloat(k, v);
    for (auto& [k, v] : strings)
        PlayerPrefs::SetString(k, v);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    // The defaults passed here, 42 and "default", are not among the stored values, so a lost entry
    // cannot pass as a correct one.
    for (auto& [k, v] : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(k, 42), v) << k;
    // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    for (auto& [k, v] : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(k, 42.0f)),
                  std::bit_cast<uint32_t>(v))
            << k;
    for (auto& [k, v] : strings)
        EXPECT_EQ(PlayerPrefs::GetString(k, "default"), v) << k;
    EXPECT_TRUE(messages.empty());

    // The file has the documented layout, keys verbatim.
    RawDb raw(file);
    // Joins the type column to SQLite's own storage class, so "intinteger" means type 'int' with
    // the value held as an integer. A float is held as real and a string as text.
    EXPECT_EQ(raw.One("SELECT type || typeof(value) FROM prefs WHERE key = 'max'"), "intinteger");
    EXPECT_EQ(raw.One("SELECT type || typeof(value) FROM prefs WHERE key = 'vol'"), "floatreal");
    EXPECT_EQ(raw.One("SELECT type || typeof(value) FROM prefs WHERE key = 'it''s'"), "stringtext");
    // 4 ints, 8 floats and 8 strings under distinct keys make 20 rows, so no key was merged with
    // another, the empty one included.
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"),
              std::to_string(ints.size() + floats.size() + strings.size()));
}

TEST_F(PrefsTest, ValuesAreWrittenOnlyBySave) {
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("Money", 250);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Money", 900);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 900); // memory is the truth until the next save
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 250);
}

// A getter does not convert between types: asking for the float under an int key gives the
// default. HasKey ignores the type and is true for any stored key.
TEST_F(PrefsTest, AnotherTypeReadsAsTheDefault) {
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::SetInt("changed", 1);
    PlayerPrefs::SetString("changed", "now a string"); // a set replaces the type too
    ASSERT_TRUE(PlayerPrefs::Save());

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", 7, -1.0f, "def"},       {"f", -1, 2.5f, "def"},
        {"s", -1, -1.0f, "text"},     {"changed", -1, -1.0f, "now a string"},
        {"absent", -1, -1.0f, "def"},
    };
    // The first pass reads the values as set, the second as loaded from the file, so the type has
    // to survive the save as well.
    for (bool reopened : {false, true}) {
        if (reopened) Reopen();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (reopened ? " after reopening" : " in memory"));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "def"), c.asString);
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "absent");
        }
    }
}

TEST_F(PrefsTest, DeletionsPersistAfterSave) {
    PlayerPrefs::Open(file.string());
    for (const char* k : {"a", "b", "c"})
        PlayerPrefs::SetInt(k, 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("b");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    // Deleted then set again before the save: the new value is what is kept.
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::SetInt("c", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 5);

    // Deleting shows in memory at once but reaches the file with the next Save, as it does for a
    // single key.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // Counts the rows directly, to show that they are gone from the file and not merely hidden
    // from HasKey.
    EXPECT_EQ(RawDb(file).One("SELECT count(*) FROM prefs"), "0");
}

TEST_F(PrefsTest, ForeignRowsAreIgnoredOnceAndKept) {
    {
        RawDb raw(file);
        // One good row and six that do not fit: an unknown type, text under 'int', 2^40, which
        // overflows an int, an integer under 'float', a real under 'string', and 1e300, which
        // overflows a float. The value column has no declared type, so SQLite stores each value in
        // the form given.
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                           "INSERT INTO prefs VALUES('good', 'int', 5), ('weird', 'bool', 1),"
                           "('textint', 'int', 'x'), ('big', 'int', 1099511627776),"
                           "('intfloat', 'float', 3), ('realstring', 'string', 1.5),"
                           "('hugefloat', 'float', 1e300);"
                           "CREATE TABLE other(x); INSERT INTO other VALUES(1);"),
                  SQLITE_OK);
    }
    PlayerPrefs::Open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    for (const char* k : {"weird", "textint", "big", "intfloat", "realstring", "hugefloat"})
        EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    EXPECT_EQ(PlayerPrefs::GetInt("big", -3), -3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("ignored 6 entries"), std::string::npos) << messages[0];

    // Saving writes over what the game sets and leaves the rest of the file alone.
    PlayerPrefs::SetInt("weird", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    RawDb raw(file);
    EXPECT_EQ(raw.One("SELECT type || value FROM prefs WHERE key = 'weird'"), "int2");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'textint'"), "x");
    EXPECT_EQ(raw.One("SELECT count(*) FROM other"), "1");
    EXPECT_EQ(messages.size(), 1u);
}

// Damaged files of several kinds: the game plays on defaults, says so once, keeps the
// damaged file aside byte for byte and saves into a fresh one.
TEST_F(PrefsTest, DamagedFileIsKeptAsideAndStartedAfresh) {
    // One way to spoil a store. The make function gets the path of a file that does not exist yet
    // and must leave it closed, since its bytes are read straight afterwards.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& p) { WriteFile(p, std::string(4096, '\x5a') + "not a database"); }},
        {"prefs table without its columns",
         [](const fs::path& p) {
             RawDb(p).Exec("CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES('Money', 9)");
         }},
        {"prefs is a view",
         [](const fs::path& p) { RawDb(p).Exec("CREATE VIEW prefs AS SELECT 1 AS key"); }},
        {"key is not the primary key",
         [](const fs::path& p) { RawDb(p).Exec("CREATE TABLE prefs(key, type, value)"); }},
        // One broken page in an otherwise sound file: SQLite's verdict spans several lines.
        {"damaged page",
         [](const fs::path& p) {
             {
                 // The inner block closes this connection before the file is read and patched as
                 // plain bytes.
                 RawDb db(p);
                 // The page size takes effect only if set before the first table is created. It is
                 // fixed at 4096 so that the offset patched below lands on a page boundary.
                 db.Exec("PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, type "
                         "TEXT NOT NULL, value); BEGIN");
                 // 500 values of 50 characters are at least 25000 bytes, more than six pages, so
                 // page 3 is sure to exist. One transaction around them avoids a commit per row.
                 for (int i = 0; i < 500; ++i)
                     db.Exec("INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 'string', '" +
                             std::string(50, 'x') + "')");
                 db.Exec("COMMIT");
             }
             std::string bytes = ReadFile(p);
             // Pages are numbered from 1, so page 3 starts at 2 * 4096 = 8192. Zero is not a valid
             // type for a b-tree page, while the header on page 1 stays intact.
             bytes[2 * 4096] = '\0'; // the type byte of page 3
             WriteFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its store open and its damaged copy in the folder. Closing first
        // and rebuilding the folder gives this case the plain ".damaged" name again.
        PlayerPrefs::Close();
        messages.clear();
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(file);
        // Read before Open, which moves the file aside.
        const std::string original = ReadFile(file);

        PlayerPrefs::Open(file.string());
        EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
        EXPECT_EQ(PlayerPrefs::GetInt("Money", 250), 250);
        ASSERT_EQ(CountMessages("damaged"), 1u);
        EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
        // The report has to fit on one line even when SQLite's own verdict does not.
        EXPECT_EQ(messages[0].find('\n'), std::string::npos) << messages[0];
        EXPECT_EQ(ReadFile(dir / "prefs.sqlite3.damaged"), original);

        PlayerPrefs::SetInt("Money", 300);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(messages.size(), 1u);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), 300);
        EXPECT_EQ(ReadFile(dir / "prefs.sqlite3.damaged"), original);
    }
}

// The two files hold different bytes, so the checks can tell which is which: the first keeps its
// name and the second gets the suffix "-2".
TEST_F(PrefsTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    WriteFile(file, std::string(2048, '\x01'));
    PlayerPrefs::Open(file.string());
    PlayerPrefs::Close();
    WriteFile(file, std::string(2048, '\x02'));
    PlayerPrefs::Open(file.string());
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite3.damaged"), std::string(2048, '\x01'));
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite3.damaged-2"), std::string(2048, '\x02'));
}

TEST_F(PrefsTest, DamagedWhileRunningIsKeptAsideAndSavedAfresh) {
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("HighScore", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Overwrites the file behind the open store, so the damage can first be noticed by the next
    // Save.
    WriteFile(file, std::string(4096, '\x7f'));

    PlayerPrefs::SetInt("Coins", 3);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(CountMessages("damaged"), 1u);
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite3.damaged"), std::string(4096, '\x7f'));
    Reopen();
    // HighScore had not changed since the earlier save, yet it is in the new file: starting afresh
    // writes everything in memory, not just the changed keys.
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
}

TEST_F(PrefsTest, LockedStoreKeepsMemoryAndRetriesAtNextSave) {
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("Money", 250);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Held by pointer so that the connection can be closed midway through the test. The exclusive
    // transaction keeps other connections from reading or writing until it ends.
    auto other = std::make_unique<RawDb>(file);
    ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    PlayerPrefs::SetInt("Money", 400);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 400);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(CountMessages("locked"), 1u);

    ASSERT_EQ(other->Exec("COMMIT"), SQLITE_OK);
    other.reset();
    // Nothing was set since the failed saves, so 400 reaches the file only if a failed Save keeps
    // its changes pending.
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 400);
}

// A store that could not be read at start is never written over with the defaults.
TEST_F(PrefsTest, StoreLockedAtOpenIsNotSavedOver) {
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("Money", 5000);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    {
        RawDb other(file);
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        PlayerPrefs::Open(file.string());
        // The lock is gone before Save is tried, so the refusal below comes from the store not
        // having been read, not from the lock.
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Money", 250), 250);
    EXPECT_EQ(CountMessages("locked"), 1u);
    PlayerPrefs::SetInt("Money", 260);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(messages.size(), 1u);
    Reopen();
    // The saved 5000 is intact: neither the default 250 nor the 260 set meanwhile got into the
    // file.
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 5000);
}

// A folder that cannot be created, even by root: its parent is a regular file.
TEST_F(PrefsTest, UnwritableFolderPlaysOnMemory) {
    WriteFile(dir / "plain", "x");
    fs::path inside = dir / "plain" / "lanerush" / "prefs.sqlite3";
    PlayerPrefs::Open(inside.string());
    // The failure is reported at Open already; the two failed saves that follow add no further
    // message.
    EXPECT_EQ(messages.size(), 1u);
    PlayerPrefs::SetFloat("MusicVol", 0.5f);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVol"), 0.5f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot save"), std::string::npos) << messages[0];
}

TEST_F(PrefsTest, ReadOnlyFileIsReadAndPlaysOnMemory) {
    if (RerunUnprivileged()) return; // root writes through any file permission
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("Coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    chmod(file.c_str(), 0444);
    // The folder is closed too, because SQLite creates its journal beside the database and a file
    // can be replaced by anyone who may write to its folder.
    chmod(dir.c_str(), 0555);
    ASSERT_NE(access(file.c_str(), W_OK), 0) << "the file is still writable";

    PlayerPrefs::Open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    PlayerPrefs::SetInt("Coins", 20);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 20);
    EXPECT_EQ(CountMessages("cannot save"), 1u);
}

// Damaged and nowhere to move it: the file is left exactly as it was.
TEST_F(PrefsTest, DamagedFileThatCannotBeMovedIsNotSavedOver) {
    if (RerunUnprivileged()) return; // root renames through any folder permission
    const std::string garbage(4096, '\x33');
    WriteFile(file, garbage);
    // Renaming needs write permission on the folder, not on the file. The file itself stays
    // writable, so its unchanged bytes at the end show that PlayerPrefs held back.
    chmod(dir.c_str(), 0555);
    ASSERT_NE(access(dir.c_str(), W_OK), 0) << "the folder is still writable";

    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetInt("Money", 300);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("will not be saved over"), std::string::npos) << messages[0];
    EXPECT_EQ(ReadFile(file), garbage);
}

// No store is opened here, so Save reports false but sends no message: having nowhere to save is
// not treated as a fault.
TEST_F(PrefsTest, WithoutAStoreValuesLiveInMemoryOnly) {
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrefsTest, OpenWithoutPathUsesTheDataFolderAndCreatesIt) {
    fs::path nested = dir / "a" / "b";
    Paths::SetDataDir(nested.string());
    PlayerPrefs::Open();
    PlayerPrefs::SetInt("TutorialDone", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    // Clears the override before the checks. The path reported below is still the nested one, so
    // the store keeps the path it was opened with.
    Paths::SetDataDir("");
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite3"));
    EXPECT_EQ(PlayerPrefs::path(), (nested / "prefs.sqlite3").string());
}

// The environment values come in as arguments, so no real variable is touched. An empty or
// relative XDG path counts as unset and the home folder is used. An override wins over both and is
// taken as it stands, with no subfolder added.
TEST(PathsTest, DataDirResolution) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* overrideDir;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "", "/x/data/lanerush"},
        {nullptr, "/home/p", "", "/home/p/.local/share/lanerush"},
        {"", "/home/p", "", "/home/p/.local/share/lanerush"},
        {"rel/data", "/home/p", "", "/home/p/.local/share/lanerush"}, // relative: ignored
        {"/x/data", "/home/p", "/games/save", "/games/save"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::ResolveDataDir(c.xdg, c.home, c.overrideDir), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << c.overrideDir;
}

TEST(PathsTest, OverrideAndEnvironment) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/home");
    ScopedDataDir putBack(""); // whatever override was in force returns at the end
    Paths::SetDataDir("");
    EXPECT_EQ(Paths::DataDir(), "/xdg/home/lanerush");
    EXPECT_EQ(Paths::PrefsFile(), "/xdg/home/lanerush/prefs.sqlite3");

    // A relative override is fixed against the folder the game started in.
    Paths::SetDataDir("saves/here");
    EXPECT_EQ(Paths::DataDir(), (fs::current_path() / "saves/here").string());
    // An empty string removes the override, so the environment decides again.
    Paths::SetDataDir("");
    EXPECT_EQ(Paths::DataDir(), "/xdg/home/lanerush");
}

} // namespace
