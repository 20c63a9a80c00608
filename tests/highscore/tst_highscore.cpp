// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The highscore file, its reader and writer, the default file and the entry
// of a new result, against real files in temporary folders.
#include "highscore.h"
#include "highscore_fixture.h"
#include "highscore_io.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstring>
#include <memory>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace rondelix;
using namespace rdxtest;

namespace {

// Each record is 260 bytes: a length byte, 255 bytes of name and a four-byte score from byte 256.
// kDefaultFile is built from this constant, so the order of the two definitions matters.
const QByteArray kLeer = Record("leer", 0);
const QByteArray kDefaultFile = kLeer.repeated(5);

// A file of five ranks with strictly falling scores.
const QByteArray kFive = Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});

// A table that differs from everything the files hold, to see which entries
// a read leaves alone.
HighscoreTable Sentinel() { return Table({{"s1", -1}, {"s2", -2}, {"s3", -3}, {"s4", -4}, {"s5", -5}}); }

// A whole second far in the past, so the time survives file systems that store no fractions and
// cannot be mistaken for the time of a write made during the test.
timespec OldTime() { return timespec{978307200, 0}; }  // 2001-01-01

// Sets access and modification time alike; flags of 0 make utimensat() follow a symbolic link to
// its target. It has to run after the contents are written, because writing sets the modification
// time again.
bool SetOldTime(const QString& path)
{
    const timespec times[2] = {OldTime(), OldTime()};
    return ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0) == 0;
}

// Reveals a rewrite even if it stored the very same bytes, since that would move the modification
// time. The access time is left out because a plain read may change it. A file that cannot be
// examined counts as changed.
bool HasOldTime(const QString& path)
{
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 && st.st_mtim.tv_sec == OldTime().tv_sec &&
           st.st_mtim.tv_nsec == 0;
}

// The quotes and the closing words add 14 characters to the name: 1 before it and 13 after it. A
// name of 241 therefore just fits into 255, one of 242 loses the question mark, and one of 255
// loses its own last character too.
QString Question(const QString& name)
{
    // The question cut to 255 characters, counted by Qt as code points.
    const QList<uint> all = (QStringLiteral("\"") + name + QStringLiteral("\" übernehmen?")).toUcs4();
    // Cutting the UCS-4 list rather than the QString keeps surrogate pairs whole, so an emoji
    // takes one place of the 255 and is never split.
    const QList<uint> head = all.mid(0, 255);
    // The length goes along because the list has no terminating zero for fromUcs4() to stop at.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(head.constData()), head.size());
}

// The log line expected for an input box. Nothing follows the last bar, and the same line is
// expected again after a Nein, so a name carried over from the round before would make the logs
// differ.
const QString kInput = QStringLiteral("input:Highscoreeintrag|Bitte Name angeben|");

// Everything a file carries besides its contents: mode, owner, its access
// control list and every extended attribute with its value.
QString Metadata(const std::string& path)
{
    // Folds everything into one string, so that a single comparison before and after a write
    // covers it all and a failure prints both states in full.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return QStringLiteral("absent");
    // The mode is printed as four octal digits, so 0640 appears as "0640"; the mask 07777 drops
    // the file type but keeps the setuid, setgid and sticky bits.
    QString out = QStringLiteral("mode %1 owner %2:%3")
                      .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                      .arg(st.st_uid)
                      .arg(st.st_gid);
    // A file without extended entries still yields an ACL here, made from its mode bits, so the
    // text changes as soon as an entry is gained or lost.
    if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
        // The comma as separator keeps the list on one line. The text is memory of libacl's own
        // and goes back through acl_free(), just like the ACL.
        char* text = acl_to_any_text(acl, nullptr, ',', 0);
        out += QStringLiteral(" acl ") + QString::fromLatin1(text);
        acl_free(text);
        acl_free(acl);
    }
    char names[4096];
    // The names come back to back, each ended by a zero byte, and n is their total length. On an
    // error n is -1 and the loop below does not run.
    const ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
    QStringList attributes;
    // Moves on by the length of the name plus its zero byte: after "user.rondelix" with 13
    // characters the next name starts 14 bytes further on.
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[1024];
        // A value has a length but no terminator and may be binary, as stored ACLs are, so it is
        // taken by its length and shown in hex. An error gives -1 and is recorded as an empty
        // value.
        const ssize_t v = ::getxattr(path.c_str(), names + at, value, sizeof value);
        attributes << QString::fromLatin1(names + at) + "=" +
                          QString::fromLatin1(QByteArray(value, v > 0 ? int(v) : 0).toHex());
    }
    // The order in which listxattr() names the attributes is not fixed, and two equal sets must
    // give equal strings.
    attributes.sort();
    return out + QStringLiteral(" attributes ") + attributes.join(QLatin1Char(' '));
}

// The type selects the file's own access ACL or the default ACL of a folder, which new files
// inside inherit. User and group names in the text are looked up on the system, so a name unknown
// there makes the call return false.
bool SetAcl(const std::string& path, acl_type_t type, const char* text)
{
    acl_t acl = acl_from_text(text);
    // The null test comes first, so a text that could not be parsed never reaches acl_set_file().
    const bool ok = acl != nullptr && acl_set_file(path.c_str(), type, acl) == 0;
    if (acl)
        acl_free(acl);
    return ok;
}

// The id of a process that has ended.
pid_t DeadPid()
{
    // The child leaves by _exit(), which skips the exit handlers and buffered output it inherited
    // from the test. The parent has to wait for it: until it is reaped, a zombie keeps its PID and
    // kill(pid, 0) would still find it.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The number is free again from here on. The callers need it just for the short time of one
    // test, before the kernel is likely to hand it out again.
    return pid;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them one by one. A slot ending
// in _data fills the table for the test of the same name, which then runs once per row and picks
// up its columns by name with QFETCH.
class TestHighscore : public QObject {
    Q_OBJECT

private:
    // Owns the folder of the current test. Assigning a new one destroys the old object, which
    // deletes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> tmp_;
    // The same path is held twice: as a QString for Qt and the fixture's helpers, and in path_ as
    // a std::string for the highscore functions and system calls.
    QString file_;
    std::string path_;

private slots:
    // Qt Test calls this slot before each test function and before each data row, so no row sees
    // files of another. If the folder cannot be made, the check fails and the test does not run.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        file_ = tmp_->filePath(QStringLiteral("Highscore.rdx"));
        path_ = file_.toStdString();
    }

    // ----- the record layout ------------------------------------------------

    void recordLayout_data()
    {
        // The expected bytes are written out by hand instead of being computed, so the rows pin
        // down little-endian order and two's complement whatever machine runs them.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("score");
        QTest::addColumn<QByteArray>("scoreBytes");
        // 1000 is 0x03E8, stored lowest byte first as E8 03 00 00. The length 4 must be given,
        // because a QByteArray made from a plain literal ends at the first zero byte.
        QTest::newRow("1000") << QByteArray("Anna") << 1000 << QByteArray("\xE8\x03\x00\x00", 4);
        QTest::newRow("zero, empty name") << QByteArray() << 0 << QByteArray(4, '\0');
        QTest::newRow("minus one") << QByteArray("neg") << -1 << QByteArray("\xFF\xFF\xFF\xFF");
        // -1000 is 0xFFFFFC18 in two's complement, hence 18 FC FF FF. No byte is zero, so the
        // literal needs no length.
        QTest::newRow("minus 1000") << QByteArray("neg") << -1000 << QByteArray("\x18\xFC\xFF\xFF");
        QTest::newRow("int32 max") << QByteArray("max") << INT_MAX << QByteArray("\xFF\xFF\xFF\x7F");
        QTest::newRow("int32 min") << QByteArray("min") << INT_MIN << QByteArray("\x00\x00\x00\x80", 4);
        QTest::newRow("byte order") << QByteArray("x") << 0x01020304 << QByteArray("\x04\x03\x02\x01");
        QTest::newRow("high bytes in name")
            << QByteArray("\x80\xFF\x81 J\xF6rg") << 7 << QByteArray("\x07\x00\x00\x00", 4);
        // 255 is the largest length one byte can tell, and such a name fills bytes 1 to 255, right
        // up to the score at 256.
        QTest::newRow("255-byte name") << QByteArray(255, 'N') << 12 << QByteArray("\x0C\x00\x00\x00", 4);
    }
    void recordLayout()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, score);
        QFETCH(QByteArray, scoreBytes);
        // The entry at rank 3, so that offsets inside the file count too.
        HighscoreTable t = Table({{"a", 9}, {"b", 8}, {name.toStdString(), score}, {"d", 6}, {"e", 5}});
        ScriptedDialogs dialogs;
        QVERIFY(WriteHighscores(t, dialogs, path_));
        QCOMPARE(dialogs.log, QStringList());
        const QByteArray bytes = ReadAll(file_);
        // Five records of 260 bytes, with no header before and nothing after them.
        QCOMPARE(bytes.size(), 1300);
        // Rank 3 starts after two records, at 2 * 260 = 520.
        const QByteArray record = bytes.mid(520, 260);
        // Both sides are made unsigned, since a length of 255 would otherwise read as -1 where
        // char is signed.
        QCOMPARE(static_cast<unsigned char>(record.at(0)), static_cast<unsigned char>(name.size()));
        QCOMPARE(record.mid(1, name.size()), name);
        QCOMPARE(record.mid(256, 4), scoreBytes);
        QCOMPARE(bytes.left(260), Record("a", 9));
        // Ranks 4 and 5 start at 3 * 260 = 780. Together with rank 1 above, they show that the
        // tested name and score did not run over into other records.
        QCOMPARE(bytes.mid(780), Records({{"d", 6}, {"e", 5}}));

        // The way back through the reader must give the same table, so writer and reader agree on
        // more than the bytes checked by hand.
        HighscoreTable back;
        QVERIFY(ReadHighscores(back, dialogs, path_));
        QCOMPARE(Describe(back), Describe(t));
    }

    // A name longer than the field is cut to 255 bytes, never spilling into
    // the score or the next record.
    void overlongNameIsCut()
    {
        // The name is 45 bytes too long. Ranks 2 to 5 are not given and are expected as empty
        // names with score 0, which the record after the long one confirms.
        HighscoreTable t = Table({{std::string(300, 'L'), 77}});
        ScriptedDialogs dialogs;
        QVERIFY(WriteHighscores(t, dialogs, path_));
        const QByteArray bytes = ReadAll(file_);
        QCOMPARE(bytes.size(), 1300);
        QCOMPARE(bytes.left(260), Record(QByteArray(255, 'L'), 77));
        QCOMPARE(bytes.mid(260, 260), Record("", 0));
    }

    // ----- the default file -------------------------------------------------

    void defaultFile()
    {
        // Starting from the sentinel shows that the table in memory is filled together with the
        // file and not left as it was.
        HighscoreTable t = Sentinel();
        ScriptedDialogs dialogs;
        QVERIFY(CreateDefaultHighscores(t, dialogs, path_));
        QCOMPARE(dialogs.log, QStringList());
        const QByteArray bytes = ReadAll(file_);
        QCOMPARE(bytes.size(), 1300);
        // The bytes are compared one part at a time: the length 4 and "leer" in bytes 0 to 4,
        // zeros up to byte 255, then the score 0.
        for (int k = 0; k < 5; ++k) {
            const QByteArray r = bytes.mid(260 * k, 260);
            QCOMPARE(r.left(5), QByteArray("\x04leer"));
            QCOMPARE(r.mid(5, 251), QByteArray(251, '\0'));
            QCOMPARE(r.mid(256), QByteArray(4, '\0'));
        }
        QCOMPARE(Describe(t),
                 Describe(Table({{"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}})));
        // Leftovers beside the highscore file would be listed here, such as a temporary file that
        // was never renamed or removed.
        QCOMPARE(Strays(tmp_->path()), QStringList());
    }

    // Whatever stands under the name, valid or not, is neither read nor
    // rewritten at start-up.
    void defaultFileLeavesExisting_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("five records") << kFive;
        QTest::newRow("three records") << kFive.left(780);
        QTest::newRow("empty") << QByteArray();
        // 300 bytes are one whole record and 40 bytes of a second.
        QTest::newRow("partial record") << kFive.left(300);
        QTest::newRow("garbage") << QByteArray("not a table");
    }
    void defaultFileLeavesExisting()
    {
        QFETCH(QByteArray, contents);
        QVERIFY(WriteAll(file_, contents));
        // Set after the write above, so that even a rewrite with equal contents would show in the
        // time.
        QVERIFY(SetOldTime(file_));
        HighscoreTable t = Sentinel();
        ScriptedDialogs dialogs;
        QVERIFY(CreateDefaultHighscores(t, dialogs, path_));
        QCOMPARE(dialogs.log, QStringList());
        QCOMPARE(ReadAll(file_), contents);
        QVERIFY(HasOldTime(file_));
        // A table still equal to the sentinel proves that nothing was loaded from the file, not
        // even from the valid one.
        QCOMPARE(Describe(t), Describe(Sentinel()));
    }

    // The bare file name is resolved against the working directory at each
    // access, not once.
    void defaultPathFollowsWorkingDirectory()
    {
        // chdir() acts on the whole process, not on this test alone, hence the guard around the
        // changes below.
        CwdGuard guard;
        QVERIFY(guard.ok());
        QTemporaryDir a;
        QTemporaryDir b;
        QVERIFY(a.isValid() && b.isValid());
        QVERIFY(::chdir(a.path().toLocal8Bit().constData()) == 0);

        HighscoreTable t;
        // One name and one Ja, meant for the Checkscore() call near the end; the calls before it
        // ask nothing.
        ScriptedDialogs dialogs({QStringLiteral("Anna")}, {true});
        QVERIFY(CreateDefaultHighscores(t, dialogs));
        QCOMPARE(ReadAll(a.filePath("Highscore.rdx")), kDefaultFile);

        QVERIFY(::chdir(b.path().toLocal8Bit().constData()) == 0);
        // The new folder holds no file yet. A path fixed at the first call would still lead to the
        // one in folder a, and this read would succeed.
        QVERIFY(!ReadHighscores(t, dialogs));
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("Datei nicht gefunden.")});
        QVERIFY(CreateDefaultHighscores(t, dialogs));
        // 5 points beat the zeros of the file just made in b, so the entry lands at rank 1.
        Checkscore(5, t, dialogs);
        QCOMPARE(ReadAll(b.filePath("Highscore.rdx")).left(260), Record("Anna", 5));
        // The entry went to folder b; the file in a still holds the five default records.
        QCOMPARE(ReadAll(a.filePath("Highscore.rdx")), kDefaultFile);
    }

    // ----- reading ----------------------------------------------------------

    void read_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QTest::addColumn<HighscoreTable>("expected");
        // The negative sentinel scores also show single bytes that a read left alone. Rank 1
        // starts as -1, which is FF FF FF FF; if just 04 03 02 arrive, the last FF stays and the
        // score becomes 0xFF020304.
        const HighscoreTable s = Sentinel();
        // Builds an expected table by laying the given entries over the sentinel from rank 1 on,
        // so ranks a read must not touch keep their s-names and negative scores.
        auto with = [&](std::vector<std::pair<std::string, qint32>> head) {
            HighscoreTable t = s;
            int rank = 1;
            for (auto& [n, v] : head)
                t[rank++] = {n, v};
            return t;
        };
        const QString eof = QStringLiteral("Versuch hinter dem Dateiende zu lesen.");
        QTest::newRow("five records")
            << kFive << QString()
            << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
        // Fewer than five records are no error as long as the last one is complete; ranks 2 to 5
        // keep what they held.
        QTest::newRow("one record") << kFive.left(260) << QString() << with({{"Ada", 500}});
        QTest::newRow("three records, ranks 4 and 5 kept")
            << kFive.left(780) << QString() << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}});
        QTest::newRow("seven records, first five read")
            << kFive + Records({{"Fay", 50}, {"Gus", 25}}) << QString()
            << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
        // A size that is no whole number of records is a damaged file, also
        // past the five records the table holds; what was read stays.
        QTest::newRow("five records and one byte")
            << kFive + QByteArray(1, '\x03') << eof
            << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
        // The literal is split after \x03 because F and a are hex digits and would otherwise be
        // taken into the escape.
        QTest::newRow("five records and a partial sixth")
            << kFive + QByteArray("\x03"
                                  "Fay")
            << eof << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
        // 259 zeros are one byte less than a record, the longest remainder that is still partial.
        QTest::newRow("seven records and a partial eighth")
            << kFive + Records({{"Fay", 50}, {"Gus", 25}}) + QByteArray(259, '\0') << eof
            << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
        QTest::newRow("bytes after the name ignored")
            << Record("Ann", 3, 'X') + Record("", -9, '\xFF') << QString() << with({{"Ann", 3}, {"", -9}});
        // The reader hands over the stored bytes without decoding them, so even a byte without a
        // character in Windows-1252, such as 9D, comes through.
        QTest::newRow("name bytes as stored")
            << Record("J\xF6rg\x80\x9D", 1) << QString() << with({{"J\xF6rg\x80\x9D", 1}});
        QTest::newRow("negative scores")
            << Records({{"n", -10}, {"m", INT_MIN}}) << QString() << with({{"n", -10}, {"m", INT_MIN}});
        // Zero is a multiple of 260, yet an empty file counts as an error. The table stays as it
        // was.
        QTest::newRow("empty file") << QByteArray() << eof << s;
        // A short record fills the front of its entry with what it delivered;
        // here the length byte and the start of the name.
        QTest::newRow("partial first record") << QByteArray("\x02Zed", 4) << eof << with({{"Ze", -1}});
        // Rank 2 receives five bytes, the length 4 and "Quux". The name is therefore new, while
        // the score remains the sentinel's -2.
        QTest::newRow("whole record, then a partial one")
            << kFive.left(260) + QByteArray("\x04Quux") << eof << with({{"Ada", 500}, {"Quux", -2}});
        // 259 bytes: everything but the score's last byte.
        QTest::newRow("one byte short")
            << Record("Kim", 0x01020304).left(259) << eof << with({{"Kim", static_cast<qint32>(0xFF020304)}});
        // The single extra byte is the length byte of rank 4. Being 0, it empties the name and
        // leaves the score at -4.
        QTest::newRow("three records and a bit") << kFive.left(780) + QByteArray(1, '\0') << eof
                                                 << with({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"", -4}});
    }
    void read()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QFETCH(HighscoreTable, expected);
        QVERIFY(WriteAll(file_, contents));
        QVERIFY(SetOldTime(file_));
        HighscoreTable t = Sentinel();
        ScriptedDialogs dialogs;
        // The result is true exactly where the row expects no error text, and the next check wants
        // that text reported once.
        QCOMPARE(ReadHighscores(t, dialogs, path_), error.isEmpty());
        QCOMPARE(dialogs.errors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(Describe(t), Describe(expected));
        // Reading never changes the file.
        QCOMPARE(ReadAll(file_), contents);
        // Equal bytes alone would not reveal a file that was opened for writing and stored again.
        QVERIFY(HasOldTime(file_));
    }

    // ----- writing ----------------------------------------------------------

    // A write replaces the whole contents: a longer file is cut back to the
    // table, and nothing is left beside it.
    void writeReplacesContents_data()
    {
        QTest::addColumn<QByteArray>("before");
        // The dash stands for a missing file, because empty contents are a case of their own
        // further down.
        QTest::newRow("no file") << QByteArray("-");
        QTest::newRow("default file") << kDefaultFile;
        QTest::newRow("seven records") << kFive + Records({{"Fay", 50}, {"Gus", 25}});
        QTest::newRow("partial record") << kFive.left(100);
        QTest::newRow("empty") << QByteArray();
    }
    void writeReplacesContents()
    {
        QFETCH(QByteArray, before);
        if (before != "-")
            QVERIFY(WriteAll(file_, before));
        // An empty name and a negative score are included, as both are valid entries that must be
        // stored like the others.
        const HighscoreTable t = Table({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}});
        ScriptedDialogs dialogs;
        QVERIFY(WriteHighscores(t, dialogs, path_));
        QCOMPARE(dialogs.log, QStringList());
        QCOMPARE(ReadAll(file_), Records({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}}));
        QCOMPARE(Strays(tmp_->path()), QStringList());
    }

    // The file keeps its permissions, and a link keeps pointing where it did:
    // the other names of the file see the new table.
    void writeKeepsModeAndLinks()
    {
        const HighscoreTable t = Table({{"Neu", 9}});
        // A table given one entry is still written as five records; the unset ranks become empty
        // names with score 0.
        const QByteArray expected = Records({{"Neu", 9}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
        ScriptedDialogs dialogs;

        QVERIFY(WriteAll(file_, kFive));
        // 0640 differs from the 0644 a new file gets under the common umask of 022, so a file made
        // anew without copying the mode would be noticed.
        QVERIFY(::chmod(path_.c_str(), 0640) == 0);
        QVERIFY(WriteHighscores(t, dialogs, path_));
        struct stat st {};
        QVERIFY(::stat(path_.c_str(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t{0640});

        const QString target = tmp_->filePath("target.rdx");
        const QString link = tmp_->filePath("link.rdx");
        QVERIFY(WriteAll(target, kFive));
        QVERIFY(QFile::link(target, link));
        QVERIFY(WriteHighscores(t, dialogs, link.toStdString()));
        // Renaming a new file onto the link's own name would turn the link into a plain file and
        // leave the target with the old table.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(target), expected);

        // Written where it stands, a longer file is still cut to the table.
        QVERIFY(WriteAll(target, kFive + Records({{"Fay", 50}, {"Gus", 25}})));
        const QString hard = tmp_->filePath("hard.rdx");
        // Two names now share one file. A replacement by rename would give one name a new file and
        // leave the other on the old contents, so the table has to be written into the existing
        // file.
        QVERIFY(::link(target.toLocal8Bit().constData(), hard.toLocal8Bit().constData()) == 0);
        const HighscoreTable u = Table({{"Ueber", 11}});
        QVERIFY(WriteHighscores(u, dialogs, hard.toStdString()));
        // Written under one name and read under the other. The file shrinks from 7 * 260 = 1820
        // bytes to 1300, so no old record may remain at its end.
        QCOMPARE(ReadAll(target), Records({{"Ueber", 11}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}));

        // A link whose file does not exist yet: the file is made where it points.
        const QString dangling = tmp_->filePath("dangling.rdx");
        const QString made = tmp_->filePath("made.rdx");
        // QFile::link() does not need its target to exist, so the link points nowhere until the
        // write creates the file.
        QVERIFY(QFile::link(made, dangling));
        QVERIFY(WriteHighscores(t, dialogs, dangling.toStdString()));
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(ReadAll(made), expected);
        QCOMPARE(dialogs.log, QStringList());
    }

    // Replacing the file does not take it away from its owner, even when
    // another user (root) writes it.
    void writeKeepsOwner()
    {
        // Giving a file away normally takes root's rights, and the effective user id is the one
        // that decides. For other users the test is reported as skipped, not as passed.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user to begin with");
        QVERIFY(WriteAll(file_, kFive));
        QVERIFY(::chown(path_.c_str(), 65534, 65534) == 0);
        ScriptedDialogs dialogs;
        QVERIFY(WriteHighscores(Table({{"Neu", 9}}), dialogs, path_));
        struct stat st {};
        QVERIFY(::stat(path_.c_str(), &st) == 0);
        // A file newly made by root would belong to root, so the old owner and group must have
        // been carried over.
        QCOMPARE(st.st_uid, uid_t{65534});
        QCOMPARE(st.st_gid, gid_t{65534});
        QCOMPARE(ReadAll(file_).left(260), Record("Neu", 9));
    }

    // The replaced file keeps its extended attributes, its access control
    // list among them, and takes no default ACL from the folder it did not
    // have before.
    void writeKeepsAttributes_data()
    {
        // An attribute row combines up to three things: an ACL on the file, a default ACL on its
        // folder, and an attribute in the user namespace.
        QTest::addColumn<QString>("fileAcl");    // empty: none
        QTest::addColumn<QString>("folderAcl");  // the folder's default ACL; empty: none
        QTest::addColumn<bool>("userAttribute");
        QTest::newRow("user attribute") << QString() << QString() << true;
        QTest::newRow("access ACL") << "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---" << QString() << false;
        // A file newly created in such a folder inherits the default ACL, so a replacement would
        // gain an entry for nobody that the old file never had.
        QTest::newRow("no ACL in a folder with a default ACL")
            << QString() << "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x" << false;
        // Here both lists exist and differ, so the file's own has to win, and the user attribute
        // has to survive beside it.
        QTest::newRow("its own ACL, not the folder's") << "u::rw-,g::r--,g:nogroup:rw-,m::rw-,o::r--"
                                                       << "u::rwx,u:nobody:r-x,g::---,m::r-x,o::---" << true;
    }
    void writeKeepsAttributes()
    {
        QFETCH(QString, fileAcl);
        QFETCH(QString, folderAcl);
        QFETCH(bool, userAttribute);
        QVERIFY(WriteAll(file_, kFive));
        // The mode comes before the ACL: chmod() on a file with an extended ACL changes its mask
        // entry and would alter the list just set.
        QVERIFY(::chmod(path_.c_str(), 0640) == 0);
        if (!fileAcl.isEmpty())
            QVERIFY(SetAcl(path_, ACL_TYPE_ACCESS, fileAcl.toLatin1().constData()));
        // The default ACL is put on the folder after the file was made, so the file has not
        // inherited it and starts without those entries.
        if (!folderAcl.isEmpty())
            QVERIFY(SetAcl(tmp_->path().toStdString(), ACL_TYPE_DEFAULT, folderAcl.toLatin1().constData()));
        // Seven bytes are the text without its terminating zero; the flag 0 creates the attribute
        // or replaces one already there.
        if (userAttribute)
            QVERIFY(::setxattr(path_.c_str(), "user.rondelix", "Stand 1", 7, 0) == 0);
        // Taken after the whole set-up and right before the write, so that any difference later
        // comes from the write alone.
        const QString before = Metadata(path_);

        ScriptedDialogs dialogs;
        QVERIFY(WriteHighscores(Table({{"Neu", 9}}), dialogs, path_));
        QCOMPARE(dialogs.log, QStringList());
        QCOMPARE(ReadAll(file_).left(260), Record("Neu", 9));
        QCOMPARE(Metadata(path_), before);
        QCOMPARE(Strays(tmp_->path()), QStringList());
    }

    // A temporary file left by a copy of the game that died while it wrote
    // is removed at the next write. Its name tells which boot of which
    // machine and which PID namespace its writer ran in: a PID is judged only
    // where both are this copy's own, and elsewhere only an old file is
    // stale, so a live copy in a container or on another machine keeps its
    // file. Every other name stays.
    void staleTemporaryFiles_data()
    {
        // All three operations may store the file, so the clean-up is expected of each of them.
        QTest::addColumn<int>("operation");  // 0 write, 1 default file, 2 game end
        QTest::newRow("write") << 0;
        QTest::newRow("default file") << 1;
        QTest::newRow("game end") << 2;
    }
    void staleTemporaryFiles()
    {
        QFETCH(int, operation);
        const Marks marks = MarkPrefixes();
        // Without a prefix for this boot and namespace the names below would not describe a file
        // of this copy, and the test would prove nothing.
        QVERIFY(!marks.here.isEmpty());
        const QString& here = marks.here;
        const QString& otherBoot = marks.otherBoot;
        const QString& otherNs = marks.otherNamespace;
        const QString dead = QString::number(DeadPid());
        // The test's own PID is sure to be running during the whole test.
        const QString alive = QString::number(::getpid());
        // Same boot, same namespace and a dead writer make a file stale however new it is; the
        // number before .tmp plays no part.
        const QStringList stale{".Highscore.rdx." + here + dead + ".1.tmp",
                                ".Highscore.rdx." + here + dead + ".27.tmp"};
        // Left long ago by a copy elsewhere.
        const QStringList old{".Highscore.rdx." + otherBoot + dead + ".3.tmp",
                              ".Highscore.rdx." + otherNs + alive + ".4.tmp"};
        // The fresh files from elsewhere differ from the ones in old by their age, not by the kind
        // of mark. Here 0 and -1 are no single process: kill() takes them for a process group and
        // for all processes. The remaining names miss the pattern in the PID, the ending, the base
        // name or the leading dot.
        QStringList kept{
            ".Highscore.rdx." + here + alive + ".1.tmp",   ".Highscore.rdx." + otherBoot + dead + ".1.tmp",
            ".Highscore.rdx." + otherNs + dead + ".1.tmp", ".Highscore.rdx." + here + "0.1.tmp",
            ".Highscore.rdx." + here + "-1.1.tmp",         ".Highscore.rdx." + here + "x" + dead + ".1.tmp",
            ".Highscore.rdx." + here + dead + ".1.txt",    ".Other.rdx." + here + dead + ".1.tmp",
            "Highscore.rdx." + here + dead + ".1.tmp"};
        for (const QString& name : stale + old + kept)
            QVERIFY(WriteAll(tmp_->filePath(name), kFive.left(300)));
        // Done after the files are written, since writing would make them new again. One of them
        // carries a PID that is alive here, which must not save it because it counts in another
        // namespace.
        for (const QString& name : old)
            QVERIFY(Age(tmp_->filePath(name), 3600));
        // A default file is made only where none exists, so that row starts without one. The game
        // end needs the file, as it reports an error if there is none.
        if (operation != 1)
            QVERIFY(WriteAll(file_, kDefaultFile));

        HighscoreTable t;
        // The name and the answer are used by the game end alone; the other two operations open no
        // box.
        ScriptedDialogs dialogs({"Anna"}, {true});
        if (operation == 0)
            QVERIFY(WriteHighscores(Table({{"Neu", 9}}), dialogs, path_));
        if (operation == 1)
            QVERIFY(CreateDefaultHighscores(t, dialogs, path_));
        if (operation == 2)
            Checkscore(5, t, dialogs, path_);
        // Only the errors are checked, because the game end properly logs its input and
        // confirmation boxes.
        QCOMPARE(dialogs.errors(), QStringList());
        QStringList left = Strays(tmp_->path());
        // The folder's listing and the list above have different orders, so both are sorted before
        // the comparison.
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
    }

    // ----- entering a result ------------------------------------------------

    void checkscore_data()
    {
        // Contents, points and answers go in; the boxes shown and the resulting file come out. The
        // marks "-" and "=" are no valid tables and so cannot be confused with real contents.
        QTest::addColumn<QByteArray>("before");  // "-" for no file
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("names");    // what the input box returns, in turn
        QTest::addColumn<QList<bool>>("answers");  // the confirmation box's answers
        QTest::addColumn<QStringList>("log");      // every box shown, in order
        QTest::addColumn<QByteArray>("after");     // "=" for unchanged, "-" for still no file

        const QList<bool> yes{true};
        // One round of asking: the input box, then the question with the name just given. Rounds
        // after a Nein are joined with +.
        auto asked = [](const QString& name) { return QStringList{kInput, "confirm:" + Question(name)}; };

        // Without points not even the missing file is reported, so the result is turned away
        // before the file is opened.
        QTest::newRow("0 points, no file")
            << QByteArray("-") << 0 << QStringList() << QList<bool>() << QStringList() << QByteArray("-");
        QTest::newRow("0 points, default file")
            << kDefaultFile << 0 << QStringList() << QList<bool>() << QStringList() << QByteArray("=");
        QTest::newRow("negative points, no file")
            << QByteArray("-") << -7 << QStringList() << QList<bool>() << QStringList() << QByteArray("-");
        // One point beats the zeros, the entry takes rank 1, and the fifth default record drops
        // out.
        QTest::newRow("default file, 1 point") << kDefaultFile << 1 << QStringList{"Anna"} << yes
                                               << asked("Anna") << Record("Anna", 1) + kLeer.repeated(4);
        QTest::newRow("above rank 1")
            << kFive << 501 << QStringList{"Top"} << yes << asked("Top")
            << Records({{"Top", 501}, {"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}});
        // A tie goes to the newer result: 500 is placed above Ada's 500, and Eve falls off the
        // end.
        QTest::newRow("equal to rank 1 goes above")
            << kFive << 500 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Neu", 500}, {"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}});
        QTest::newRow("between ranks 1 and 2")
            << kFive << 450 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Neu", 450}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}});
        QTest::newRow("equal to rank 3")
            << kFive << 300 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Bob", 400}, {"Neu", 300}, {"Cy", 300}, {"Dee", 200}});
        QTest::newRow("between ranks 3 and 4")
            << kFive << 250 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Neu", 250}, {"Dee", 200}});
        // The same rule for ties at the last rank puts the new 100 in Eve's place, while 99 in the
        // next row is not entered.
        QTest::newRow("equal to rank 5 replaces it")
            << kFive << 100 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Neu", 100}});
        QTest::newRow("below all five")
            << kFive << 99 << QStringList() << QList<bool>() << QStringList() << QByteArray("=");
        // Cancelling the input counts as giving an empty name. It is still put to the question
        // and, after Ja, stored with its score.
        QTest::newRow("Abbrechen, then Ja: empty name")
            << kDefaultFile << 5 << QStringList{""} << yes << asked("") << Record("", 5) + kLeer.repeated(4);
        // Two times Nein and then Ja. Every round asks for a name again and confirms that one, and
        // the file receives the last.
        QTest::newRow("Nein loops back to an empty field")
            << kDefaultFile << 5 << QStringList{"Erst", "", "Dritt"} << QList<bool>{false, false, true}
            << asked("Erst") + asked("") + asked("Dritt") << Record("Dritt", 5) + kLeer.repeated(4);
        // The record is spelled out without the Record() helper: 2 bytes and 254 zeros reach the
        // score at byte 256.
        QTest::newRow("score 1000 stored as E8 03 00 00")
            << kDefaultFile << 1000 << QStringList{"K"} << yes << asked("K")
            << QByteArray("\x01K", 2) + QByteArray(254, '\0') + QByteArray("\xE8\x03\x00\x00", 4) +
                   kLeer.repeated(4);
        // Scores must be compared as signed numbers; read as unsigned, -10 would rank above 1.
        QTest::newRow("negative scores below a positive result")
            << Records({{"a", -10}, {"b", -20}, {"c", -30}, {"d", -40}, {"e", -50}}) << 1 << QStringList{"P"}
            << yes << asked("P") << Records({{"P", 1}, {"a", -10}, {"b", -20}, {"c", -30}, {"d", -40}});
        QTest::newRow("mixed signs") << Records({{"a", 100}, {"b", 50}, {"c", -5}, {"d", -10}, {"e", -20}})
                                     << 1 << QStringList{"P"} << yes << asked("P")
                                     << Records({{"a", 100}, {"b", 50}, {"P", 1}, {"c", -5}, {"d", -10}});
        // The missing ranks 4 and 5 come from a new table as empty names with 0. The entry at rank
        // 3 moves Cy to 4 and the empty rank 4 to 5.
        QTest::newRow("three records: five written")
            << kFive.left(780) << 350 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Bob", 400}, {"Neu", 350}, {"Cy", 300}, {"", 0}});
        // 60 would beat the records 6 and 7, but only the first five are compared. Since nothing
        // is entered, the long file is not cut either.
        QTest::newRow("seven records, below all five: untouched")
            << kFive + Records({{"Fay", 50}, {"Gus", 25}}) << 60 << QStringList() << QList<bool>()
            << QStringList() << QByteArray("=");
        QTest::newRow("seven records, result entered")
            << kFive + Records({{"Fay", 50}, {"Gus", 25}}) << 150 << QStringList{"Neu"} << yes << asked("Neu")
            << Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Neu", 150}});
        // ö becomes F6, ß becomes DF and the euro sign 80. The last one tells Windows-1252 from
        // Latin-1, which has no euro sign.
        QTest::newRow("umlauts stored in Windows-1252")
            << kDefaultFile << 7 << QStringList{"Jörg Größ €"} << yes << asked("Jörg Größ €")
            << Record("J\xF6rg Gr\xF6\xDF \x80", 7) + kLeer.repeated(4);
        // The emoji is two UTF-16 units but one character, so it gives a single question mark; ë
        // has a byte of its own and stays.
        QTest::newRow("characters without a byte become ?")
            << kDefaultFile << 7 << QStringList{"Zoë 😀 Ω日"} << yes << asked("Zoë 😀 Ω日")
            << Record("Zo\xEB ? ??", 7) + kLeer.repeated(4);

        // ä is one byte, E4, in the file but two in UTF-8, so these rows would fail if lengths
        // were counted in UTF-8 bytes.
        const QString n241 = QString(241, QChar(u'ä'));
        const QString n242 = QString(242, QChar(u'ä'));
        const QString n255 = QString(255, QChar(u'ä'));
        // 241 + 14 = 255, the longest name whose question is shown complete.
        QTest::newRow("241 characters: the whole question")
            << kDefaultFile << 3 << QStringList{n241} << yes
            << QStringList{kInput, "confirm:\"" + n241 + "\" übernehmen?"}
            << Record(QByteArray(241, '\xE4'), 3) + kLeer.repeated(4);
        QTest::newRow("242 characters: the question mark lost")
            << kDefaultFile << 3 << QStringList{n242} << yes
            << QStringList{kInput, "confirm:\"" + n242 + "\" übernehmen"}
            << Record(QByteArray(242, '\xE4'), 3) + kLeer.repeated(4);
        // The opening quote and 254 characters fill the question, while the stored name keeps all
        // 255.
        QTest::newRow("255 characters stored whole, question cut in the name")
            << kDefaultFile << 3 << QStringList{n255} << yes
            << QStringList{kInput, "confirm:\"" + n255.left(254)}
            << Record(QByteArray(255, '\xE4'), 3) + kLeer.repeated(4);
        // 45 times x and 210 of the 255 umlauts make up the stored 255. The question has one place
        // less for the name because of its quote, so it shows 209.
        QTest::newRow("300 characters: the first 255 kept")
            << kDefaultFile << 3 << QStringList{QString(45, QChar(u'x')) + n255} << yes
            << QStringList{kInput, "confirm:\"" + QString(45, QChar(u'x')) + n255.left(209)}
            << Record(QByteArray(45, 'x') + QByteArray(210, '\xE4'), 3) + kLeer.repeated(4);
        // 250 letters and six emoji are 256 characters but 262 UTF-16 units. The record keeps five
        // emoji as question marks, and the question has room for four after its opening quote.
        const QString astral = QString(250, QChar(u'a')) + QStringLiteral("😀😀😀😀😀😀");
        QTest::newRow("characters outside the BMP count once")
            << kDefaultFile << 3 << QStringList{astral} << yes
            << QStringList{kInput, "confirm:\"" + QString(250, QChar(u'a')) + QStringLiteral("😀😀😀😀")}
            << Record(QByteArray(250, 'a') + QByteArray(5, '?'), 3) + kLeer.repeated(4);
        QTest::newRow("partial record: error, nothing asked")
            << kFive.left(300) << 1000 << QStringList() << QList<bool>()
            << QStringList{"error:Versuch hinter dem Dateiende zu lesen."} << QByteArray("=");
        // All five records could be read, yet the damaged size alone stops the entry, so 1000
        // points are not stored and the odd byte stays.
        QTest::newRow("five records and one byte: error, nothing asked")
            << kFive + QByteArray(1, '\0') << 1000 << QStringList() << QList<bool>()
            << QStringList{"error:Versuch hinter dem Dateiende zu lesen."} << QByteArray("=");
        QTest::newRow("empty file: error, nothing asked")
            << QByteArray() << 1000 << QStringList() << QList<bool>()
            << QStringList{"error:Versuch hinter dem Dateiende zu lesen."} << QByteArray("=");
        QTest::newRow("no file: error, nothing asked, nothing made")
            << QByteArray("-") << 1000 << QStringList() << QList<bool>()
            << QStringList{"error:Datei nicht gefunden."} << QByteArray("-");
    }
    void checkscore()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, points);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, log);
        QFETCH(QByteArray, after);

        const bool hadFile = before != "-";
        if (hadFile) {
            QVERIFY(WriteAll(file_, before));
            // Needed for the rows marked "=", where an untouched file is told from an identical
            // rewrite by its time.
            QVERIFY(SetOldTime(file_));
        }
        HighscoreTable t;
        ScriptedDialogs dialogs(names, std::vector<bool>(answers.begin(), answers.end()));
        Checkscore(points, t, dialogs, path_);
        // The whole log is compared, so a box too many, one missing or a wrong order fails as well
        // as a wrong text.
        QCOMPARE(dialogs.log, log);
        if (after == "-") {
            QVERIFY(!QFileInfo::exists(file_));
        } else if (after == "=") {
            QCOMPARE(ReadAll(file_), before);
            QVERIFY(HasOldTime(file_));
        } else {
            // Hex with spaces makes a failed comparison readable, as the records are mostly zeros
            // and unprintable bytes.
            QCOMPARE(ReadAll(file_).toHex(' '), after.toHex(' '));
        }
        QCOMPARE(Strays(tmp_->path()), QStringList());
    }

    // The table after an entry is the one the file now holds, and the entry
    // after it reads the file afresh rather than trusting the table.
    void checkscoreReadsFileEveryTime()
    {
        // Two rounds of answers are on hand though only the first should be used; a wrongly
        // accepted second result would then show up in the log.
        ScriptedDialogs dialogs({"Eins", "Zwei"}, {true, true});
        HighscoreTable t;
        QVERIFY(CreateDefaultHighscores(t, dialogs, path_));
        Checkscore(10, t, dialogs, path_);
        HighscoreTable fromFile;
        QVERIFY(ReadHighscores(fromFile, dialogs, path_));
        QCOMPARE(Describe(t), Describe(fromFile));

        // Another copy of the game rewrites the file meanwhile.
        QVERIFY(WriteAll(file_, kFive));
        Checkscore(20, t, dialogs, path_);  // below all five of the new file
        QCOMPARE(ReadAll(file_), kFive);
        // The table in memory held 10 as its best score, which 20 would have beaten. It now shows
        // the file's five entries, so it was loaded again before the comparison.
        QCOMPARE(Describe(t),
                 Describe(Table({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}})));
        QCOMPARE(dialogs.log, (QStringList{kInput, "confirm:" + Question("Eins")}));
    }
};

// Builds the main function around a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestHighscore)
#include "tst_highscore.moc"
