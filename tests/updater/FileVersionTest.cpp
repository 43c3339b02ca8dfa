/*
 * Checks how four version numbers become a text, how they are found behind a marker in a file's
 * bytes, and that the built main program carries and answers the project's version. Tables of
 * cases drive compose() and ofFile(), and the scanner is also used directly, in the order feed(),
 * finish(), found(). A version that is not there reads as N/A, while a failed read gives a text
 * that begins with Error.
 */
#include "FileVersion.h"

#include "UpdaterFixture.h"

#include <QProcess>

struct ComposeCase
{
    FileVersion::Numbers numbers;
    QString expected;
};

class Composed : public ::testing::TestWithParam<ComposeCase>
{
};

TEST_P(Composed, FromTheMajorNumberAndTheLowDoubleWord)
{
    EXPECT_EQ(FileVersion::compose(GetParam().numbers), GetParam().expected);
}

// The text is the first number, the third, and the low double word, which is third * 65536 +
// fourth: {2, 3, 4, 5} gives 4 * 65536 + 5 = 262149, and the 3 appears nowhere. In the last case
// the low double word is -2147483647, and dividing that by 65536 rounds toward zero, to -32767
// rather than -32768.
INSTANTIATE_TEST_SUITE_P(
    Cases, Composed,
    ::testing::Values(ComposeCase{{1, 1, 0, 2}, "1.0.2"}, ComposeCase{{2, 3, 4, 5}, "2.4.262149"},
                      ComposeCase{{0, 0, 0, 0}, "0.0.0"},
                      // Both double words read as signed numbers.
                      ComposeCase{{65535, 65535, 65535, 65535}, "0.0.-1"},
                      ComposeCase{{32768, 0, 32768, 1}, "-32768.-32767.-2147483647"}));

struct FileCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

class VersionOfFile : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(VersionOfFile, IsFoundAmongTheBytes)
{
    UpdaterFolder folder;
    folder.write("program", GetParam().bytes);
    EXPECT_EQ(FileVersion::ofFile(folder.filePath("program")), GetParam().expected);
}

const QByteArray Marker = "TESSELIN_FILE_VERSION=";

// Zero bytes are added as QByteArray(1, '\0') because a plain literal would end at the zero. The
// marker is 22 bytes long, so after (1 << 20) - 10 filler bytes its first 10 lie before the 1 MiB
// boundary and the other 12 behind it. 65536 needs 17 bits, and that one number spoils the whole
// version.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionOfFile,
    ::testing::Values(
        FileCase{"amongBinaryBytes", QByteArray(5000, '\0') + Marker + "1.1.0.2" + QByteArray(1, '\0') + "tail",
                 "1.0.2"},
        FileCase{"atTheVeryEnd", "ELF" + Marker + "2.3.4.5", "2.4.262149"},
        // The first marker with four numbers counts.
        FileCase{"afterAMarkerWithoutNumbers", Marker + QByteArray(1, '\0') + Marker + "1.0.0.9\n", "1.0.9"},
        FileCase{"straddlingTheFirstPiece", QByteArray((1 << 20) - 10, 'x') + Marker + "1.0.0.3\n", "1.0.3"},
        FileCase{"noMarker", QByteArray(3000, 'x'), "N/A"},
        FileCase{"threeNumbers", Marker + "1.0.2\n", "N/A"},
        FileCase{"numberPast16Bits", Marker + "1.0.0.65536\n", "N/A"},
        FileCase{"empty", QByteArray(), "N/A"}),
    [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

TEST(FileVersion, NoFileOrAFolderIsNotAvailableAndAReadFailureIsAnError)
{
    UpdaterFolder folder;
    EXPECT_EQ(FileVersion::ofFile(folder.filePath("missing")), "N/A");
    // An empty program name leaves the folder followed by a slash.
    EXPECT_EQ(FileVersion::ofFile(folder.path() + "/"), "N/A");
    // A file that opens but cannot be read: memory at address 0.
    EXPECT_TRUE(FileVersion::ofFile("/proc/self/mem").startsWith("Error: "))
        << FileVersion::ofFile("/proc/self/mem").toStdString();
}

TEST(FileVersion, AMarkerFedOneByteAtATimeIsFound)
{
    const QByteArray bytes = "xx" + Marker + "1.2.3.4" + QByteArray(1, '\0');
    FileVersion::Scanner scanner;
    // Each byte is a piece of its own, so the scanner has to carry a half-read marker and number
    // from one call to the next.
    for (char byte : bytes)
        scanner.feed(QByteArrayView(&byte, 1));
    scanner.finish();
    ASSERT_TRUE(scanner.found().has_value());
    EXPECT_EQ(FileVersion::compose(*scanner.found()), "1.3.196612");
}

// The main program built beside the updater carries major.minor.0.patch of
// the project version.
TEST(FileVersion, TheMainProgramCarriesTheProjectVersion)
{
    const QString program = qEnvironmentVariable("TESSELIN_MAIN_PROGRAM");
    if (program.isEmpty())
        GTEST_SKIP() << "run by ctest, which names the main program";
    const FileVersion::Numbers numbers{TESSELIN_VERSION_MAJOR, TESSELIN_VERSION_MINOR, 0,
                                       TESSELIN_VERSION_PATCH};
    EXPECT_EQ(FileVersion::ofFile(program), FileVersion::compose(numbers));

    // Started with --version and no display, it answers the same version
    // and ends, in a folder where it finds no database and makes none.
    QTemporaryDir empty;
    // Declared after the folder and so destroyed before it: a program still running is killed
    // before its folder is removed.
    QProcess started;
    started.setWorkingDirectory(empty.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, since a value such as offscreen would let a program that needs
    // a display start without one.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    started.setProcessEnvironment(environment);
    started.start(program, {"--version"});
    ASSERT_TRUE(started.waitForFinished(30000));
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0) << started.readAllStandardError().toStdString();
    // The answer is searched like a file's bytes, so it must hold the marker and four numbers.
    // finish() closes a number that ends the output.
    FileVersion::Scanner answer;
    answer.feed(started.readAllStandardOutput());
    answer.finish();
    ASSERT_TRUE(answer.found().has_value());
    EXPECT_EQ(FileVersion::compose(*answer.found()), FileVersion::compose(numbers));
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}
