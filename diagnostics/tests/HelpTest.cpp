/*
 * Tests the help-page text helpers and the MORE HELP command. ShortHelpFromPage picks one line out
 * of a page, and ReduceHelpPage strips tags and entities down to the text between the FONT tag and
 * the body end. Each shipped page must yield both. A paged MORE HELP run through the fixture
 * checks the 23-line pause and the command's error messages.
 */
#include "diagnostics/engine/HelpText.h"
#include "diagnostics/tests/DiagFixture.h"

#include <filesystem>

namespace {

TEST(HelpText, ShortHelpIsTheLineAfterTheFirstBrTag) {
  // "<BR >" has a space before ">", so it does not count; the following "<BR>" is taken, and the
  // line stops at "\r\n", giving "Short one.".
  EXPECT_EQ(ShortHelpFromPage("<P>x<BR >no<BR>Short one.\r\nmore<BR>later"), "Short one.");
  // A page with no BR tag gives the fixed fallback text.
  EXPECT_EQ(ShortHelpFromPage("<HTML>nothing</HTML>"), "No help available");
  // A line with no line end runs to the end of the page.
  EXPECT_EQ(ShortHelpFromPage("<BR>at the end"), "at the end");
  // The result is capped: 300 characters after the tag come back as 255.
  EXPECT_EQ(ShortHelpFromPage("<BR>" + std::string(300, 'x') + "\n").size(), 255u);
  // A 400-character tag before the BR does not stop the search.
  EXPECT_EQ(ShortHelpFromPage("<" + std::string(400, 'B') + ">x<BR>ok"), "ok");
}

TEST(HelpText, PagesReduceToTheirTextBetweenFontAndBodyEnd) {
  // Text up to and including the FONT tag and everything after "</BODY>" are dropped, tags such as
  // "<P>" are removed, and the entities "&amp;" and "&lt;" vanish rather than becoming characters.
  EXPECT_EQ(ReduceHelpPage("<HTML>hidden<FONT <P>\r\nA &amp;B&lt;\r\n</BODY>after"), "\r\nA B\r\n");
  EXPECT_EQ(ReduceHelpPage("<FONT>never shown</BODY>"), "");
  // "/BODY" ends the text only when ">" ends its name.
  EXPECT_EQ(ReduceHelpPage("<FONT face=x>shown<BR>too</BODY >still"), "face=x>showntoo>still");
  // The reduced text is capped: 3000 characters come back as 2046.
  EXPECT_EQ(ReduceHelpPage("<FONT <P>" + std::string(3000, 'y')).size(), 2046u);
}

TEST(HelpText, EveryShippedCommandHasAPageWithAShortHelp) {
  for (const char* page : {"Root.htm", "Global.htm", "Logfile.htm", "Help.htm", "Dir.htm", "CD.htm", "More.htm",
                           "Exit.htm", "Script.htm", "Echo.htm", "Rem.htm", "Version.htm", "TimeDate.txt",
                           "ViewLog.txt"}) {
    // The file is read in binary mode so that each "\r\n" pair survives for the check below.
    std::ifstream in(std::string(DIAG_HELP_SOURCE) + "/" + page, std::ios::binary);
    ASSERT_TRUE(in) << page;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(ShortHelpFromPage(text), "No help available") << page;
    EXPECT_NE(ReduceHelpPage(text).find("\r\n"), std::string::npos) << page;
  }
}

class PagedHelpTest : public DiagFixture {};

TEST_F(PagedHelpTest, PagesOf23LinesWaitForAKeyThatIsNotTyped) {
  std::string page = "<BODY><FONT <P>";
  std::string expected;
  for (int i = 1; i <= 30; ++i) {
    page += "line " + std::to_string(i) + "\r\n";
    expected += "line " + std::to_string(i) + "\r\n";
    if (i == 23) expected += "--Press any key to continue--\r\n";
  }
  // The last text has no line feed, and the expected output shows that it is not printed.
  WriteFile("D/Orvex/Diags/Fake.htm", page + "tail without line feed</BODY>");
  Run("REVERBCARDTESTS");
  EXPECT_EQ(Run("more help fake"), "more help fake\n\r" + expected + "REVERBCARDTESTS>");
  EXPECT_EQ(engine->LineEditor().Line(), "");
  EXPECT_FALSE(console->IsWaiting());
  // The lookup reports the name in upper case when no page exists.
  EXPECT_EQ(Run("more help nothing"), "more help nothing\n\rCommand not found: NOTHING\r\nREVERBCARDTESTS>");
  EXPECT_EQ(Run("more fake x"), "more fake x\n\rREVERBCARDTESTS>");
  EXPECT_EQ(Run("more help"), "more help\n\rNot enough parameters. Usage: More Help [command]\r\nREVERBCARDTESTS>");
}

}  // namespace
