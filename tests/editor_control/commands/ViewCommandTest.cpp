// Commands in a window (40 x 10 cells of the fake widget set): line start
// and end on wrapped rows, the bookmark commands, and caret commands that
// bring the caret back into a view scrolled away from it.
#include <string>

#include "CommandFixture.h"
#include "SrcEditMiscClasses.h"

namespace {

class ViewCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Edit->SetBorderStyle(bsNone);
    Edit->SetScrollBars(TSrcScrollStyle::ssNone);
    Edit->SetBounds(0, 0, 30 + 2 + 40 * 8, 10 * 16);
    ::ShowWindow(Edit->Handle(), SW_SHOW);
    Edit->SetVisible(true);
    Fake.ProcessMessages();
  }
};

TEST_F(ViewCommandTest, LineStartAndEndOnWrappedRows) {
  // One line of 100 letters: rows of 40, 40 and 20 columns.
  SetText(std::string(100, 'a') + "|b");
  Edit->SetWordWrap(true);
  ASSERT_EQ(Edit->DisplayRowCount(), 4);
  Edit->MoveCaretTo(BC(5, 1));
  Run(ecLineEnd);  // the end of the first row, shown there
  EXPECT_EQ(Edit->Caret(), BC(41, 1));
  EXPECT_TRUE(Edit->CaretAtRowEnd());
  Run(ecLineStart);  // plain Home: the start of the line
  EXPECT_EQ(Edit->Caret(), BC(1, 1));
  Edit->SetOptions(Edit->Options() | eoEnhanceHomeKey);
  Edit->MoveCaretTo(BC(45, 1));
  Run(ecLineStart);  // enhanced Home on a later row: that row's start
  EXPECT_EQ(Edit->Caret(), BC(41, 1));
  EXPECT_FALSE(Edit->CaretAtRowEnd());
  Edit->MoveCaretTo(BC(85, 1));
  Run(ecSelLineEnd);  // the last row: after the text
  EXPECT_EQ(Edit->Caret(), BC(101, 1));
  EXPECT_EQ(Edit->SelFrom(), BC(85, 1));
  EXPECT_EQ(Edit->SelTo(), BC(101, 1));
}

TEST_F(ViewCommandTest, MarkerCommandsSetToggleAndGo) {
  SetText("a|b|c|d");
  Edit->MoveCaretTo(BC(1, 2));
  Run(ecSetMarker3);
  int c = 0, l = 0;
  ASSERT_TRUE(Edit->GetBookmark(3, c, l));
  EXPECT_EQ(l, 2);
  Run(ecSetMarker3);  // the same line: off again
  EXPECT_FALSE(Edit->GetBookmark(3, c, l));
  Run(ecSetMarker3);
  TBufferCoord at = BC(1, 4);
  Run(ecSetMarker3, 0, &at);  // another line: moved there
  ASSERT_TRUE(Edit->GetBookmark(3, c, l));
  EXPECT_EQ(l, 4);
  Edit->MoveCaretTo(BC(1, 1));
  Run(ecGotoMarker3);
  EXPECT_EQ(Edit->Caret(), BC(1, 4));
  Run(ecGotoMarker5);  // not set: nothing
  EXPECT_EQ(Edit->Caret(), BC(1, 4));

  Edit->BookMarkOptions()->SetEnableKeys(false);
  Edit->MoveCaretTo(BC(1, 1));
  Run(ecGotoMarker3);
  EXPECT_EQ(Edit->Caret(), BC(1, 1));
  Run(ecSetMarker0);
  EXPECT_FALSE(Edit->GetBookmark(0, c, l));
}

// The wheel or the scroll bar moved the view away; a caret command whose
// caret is already where the command puts it still brings it back.
TEST_F(ViewCommandTest, ACaretCommandShowsTheCaretAlsoWhenItStaysPut) {
  struct Case {
    const char* name;
    TSrcEditorCommand command;
    TBufferCoord caret;
    int topLine, leftChar;  // where the view was scrolled to
  };
  const TBufferCoord end = BC(61, 100);
  const Case cases[] = {
      {"Ctrl+Home on the first line", ecEditorTop, BC(1, 1), 50, 1},
      {"Ctrl+Shift+Home on the first line", ecSelEditorTop, BC(1, 1), 50, 1},
      {"Ctrl+End at the end", ecEditorBottom, end, 1, 1},
      {"Ctrl+End at the end, its column out of view", ecEditorBottom, end, 91, 1},
      {"Home at the line start, scrolled right", ecLineStart, BC(1, 1), 1, 30},
      {"Home at the line start, scrolled down", ecLineStart, BC(1, 1), 40, 1},
      {"End at the line end", ecLineEnd, BC(61, 3), 60, 1},
      {"Up on the first line", ecUp, BC(5, 1), 70, 1},
      {"Down on the last line", ecDown, end, 1, 1},
      {"Left at the very start", ecLeft, BC(1, 1), 20, 1},
      {"Page Up at the top", ecPageUp, BC(1, 1), 30, 1},
      {"go to where the caret is", ecGotoXY, BC(7, 2), 80, 1},
  };
  std::string text;
  for (int i = 1; i <= 100; ++i) text += (i > 1 ? "|" : "") + std::string(60, 'a');
  SetText(text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit->MoveCaretTo(c.caret);
    Edit->SetSelFrom(c.caret);
    Edit->SetTopLine(c.topLine);
    Edit->SetLeftChar(c.leftChar);
    ASSERT_EQ(Edit->TopLine(), c.topLine);
    TBufferCoord at = c.caret;
    Run(c.command, 0, &at);
    EXPECT_EQ(Edit->Caret(), c.caret);
    const int row = Edit->Caret().Line, column = Edit->Caret().Char;
    EXPECT_LE(Edit->TopLine(), row);
    EXPECT_LT(row, Edit->TopLine() + Edit->FLinesInWindow);
    EXPECT_LE(Edit->LeftChar(), column);
    EXPECT_LT(column, Edit->LeftChar() + Edit->FCharsInWindow);
  }
}

}  // namespace
