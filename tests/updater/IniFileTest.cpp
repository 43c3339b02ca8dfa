/*
 * Checks how one value is looked up in an ini file by section and key. Each case writes its text
 * as config.ini in a fresh folder and compares the value read back. Whatever cannot be found reads
 * as an empty text.
 */
#include "IniFile.h"

#include "UpdaterFixture.h"

struct IniCase
{
    const char *name;
    QByteArray text;
    QString section;
    QString key;
    QString expected;
};

class IniValues : public ::testing::TestWithParam<IniCase>
{
};

TEST_P(IniValues, ReadAsTheDesktopReadsProfileFiles)
{
    const IniCase &c = GetParam();
    UpdaterFolder folder;
    folder.write("config.ini", c.text);
    EXPECT_EQ(IniFile::value(folder.filePath("config.ini"), c.section, c.key), c.expected);
}

const QByteArray Long300 = QByteArray(300, 'x');
const QString Cut254 = QString(254, u'x');

// A missing section, a missing key, a commented line and an empty value all give the same empty
// text, so a caller cannot tell them apart. A second section of the same name is not searched,
// even when the first lacks the key. In the last case the emoji would take bytes 254 to 257 in
// UTF-8, or units 254 and 255 in UTF-16. A cut at 254 would split it, so it is dropped whole and
// 253 characters remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniValues,
    ::testing::Values(
        IniCase{"exact", "[Update]\r\nexeName=quorry-tesselin\r\n", "Update", "exeName", "quorry-tesselin"},
        IniCase{"anyCase", "[UPDATE]\nEXENAME = quorry-tesselin \n", "update", "exename", "quorry-tesselin"},
        IniCase{"quoted", "[Update]\nupdate=\"Faster bills\"\n", "Update", "update", "Faster bills"},
        IniCase{"missingSection", "[Other]\nexeName=a\n", "Update", "exeName", ""},
        IniCase{"missingKey", "[Update]\nUpdateURL=https://x/\n", "Update", "exeName", ""},
        IniCase{"keyOfAnotherSection", "[Update]\n[Other]\nexeName=a\n", "Update", "exeName", ""},
        IniCase{"firstSectionOnly", "[Update]\nurl=1\n[update]\nexeName=a\n", "Update", "exeName", ""},
        IniCase{"firstKey", "[Update]\nexeName=a\nexeName=b\n", "Update", "exeName", "a"},
        IniCase{"emptyValue", "[Update]\nexeName=\n", "Update", "exeName", ""},
        IniCase{"comment", "[Update]\n;exeName=a\n", "Update", "exeName", ""},
        IniCase{"equalsInValue", "[Update]\nurl=https://x/?a=b\n", "Update", "url", "https://x/?a=b"},
        IniCase{"hindi", "[Update]\nupdate=नई दवाएँ\n", "Update", "update", "नई दवाएँ"},
        IniCase{"cutTo254", "[Update]\nupdate=" + Long300 + "\n", "Update", "update", Cut254},
        IniCase{"cutKeepsWholeCharacters", "[Update]\nupdate=" + QByteArray(253, 'x') + "😀\n", "Update",
                "update", QString(253, u'x')}),
    [](const ::testing::TestParamInfo<IniCase> &info) { return std::string(info.param.name); });

TEST(IniFile, AMissingFileReadsEmpty)
{
    UpdaterFolder folder;
    // The fresh folder holds no config.ini, and that is no error to the caller.
    EXPECT_EQ(IniFile::value(folder.filePath("config.ini"), "Update", "exeName"), "");
}
