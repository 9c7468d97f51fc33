// The whole-text and edit commands: their messages (text, caption, icon,
// buttons), what they do to the text, the undo history and the modified
// flag, the ten slots, the read-only switch, sorting, moving and the
// editor menu's enabling.
#include <set>

#include "FindEditFixture.h"
#include "SrcEditTextBuffer.h"
#include "platform/Menus.h"

namespace {

// ---- messages of an empty document ----

TEST_F(FindEditTest, EmptyDocumentMessages) {
  // Each case pairs a handler name with the warning it must raise on an empty document; the loop
  // calls Start again for every case so one handler's effects cannot carry into the next.
  struct TCase {
    const char* Handler;
    const char* Text;
  };
  const TCase cases[] = {
      {"N99Click", "Редактор Brindel Quillet Studio сейчас пуст! Что Вы хотите тут выделять?"},
      {"N166Click", "Редактор Brindel Quillet Studio сейчас пуст! Копировать в нем нечего."},
      {"N167Click", "Редактор Brindel Quillet Studio сейчас пуст! Резать в нём нечего."},
  };
  for (const TCase& c : cases) {
    Start("");
    // The clipboard is preloaded with a NUL-terminated "old" so the check below shows the handler
    // left it alone, rather than writing an empty text.
    Widgets->ClipboardData()[CF_TEXT] = std::string("old") + '\0';
    ExpectBox(IDOK, c.Text);
    // Handler looks the command up by its name and returns something callable; like every handler
    // here it is called with a null sender.
    Commands->Handler(c.Handler)(nullptr);
    CheckLastBox(TUiIcon::Warning, {IDOK});
    EXPECT_EQ(Board(), std::string("old") + '\0');
    EXPECT_FALSE(Memo->Modified());
  }
  // Clear all asks first, then finds nothing to clear.
  Start("");
  ExpectBoxAnsi(IDYES, Ansi("Вы уверены?\rВосстановить потерянный текст будет НЕВОЗМОЖНО!"));
  ExpectBox(IDOK, "Редактор Quillet Studio сейчас пуст! Что Вы хотите тут очищать?");
  Commands->N95Click(nullptr);
  // CheckLastBox looks only at the last box, the emptiness warning with its single OK, not at the
  // Yes/No question before it.
  CheckLastBox(TUiIcon::Warning, {IDOK});
}

// ---- select, copy, cut, clear, paste over everything ----

TEST_F(FindEditTest, SelectAllCopyAllCutAll) {
  // The second argument of Start places the caret at 1; select all ignores it and takes the whole
  // text, the CRLF included.
  Start("ab\r\ncd", 1);
  Commands->N99Click(nullptr);
  EXPECT_EQ(Memo->SelText(), "ab\r\ncd");
  // An empty history shows select all raises no message box.
  EXPECT_TRUE(Ui->History().empty());

  Start("ab\r\ncd", 1);
  ExpectBox(IDOK, "Содержимое редактора было скопировано в буфер обмена Windows.");
  Commands->N166Click(nullptr);
  CheckLastBox(TUiIcon::Information, {IDOK});
  // The clipboard's CF_TEXT entry carries a trailing NUL, so the comparison includes the
  // terminator.
  EXPECT_EQ(Board(), std::string("ab\r\ncd") + '\0');
  EXPECT_EQ(Memo->Text(), "ab\r\ncd");

  Start("ef\r\ngh", 1);
  ExpectBox(IDOK, "Содержимое редактора было вырезано в буфер обмена Windows.");
  Commands->N167Click(nullptr);
  CheckLastBox(TUiIcon::Information, {IDOK});
  EXPECT_EQ(Board(), std::string("ef\r\ngh") + '\0');
  EXPECT_EQ(Memo->Text(), "");
  EXPECT_TRUE(Memo->Modified());
  // One Undo brings the whole text back, so the cut is a single undo step.
  Memo->Undo();
  EXPECT_EQ(Memo->Text(), "ef\r\ngh");
}

TEST_F(FindEditTest, CutAllInAReadOnlyDocumentCopiesAndSaysSo) {
  Start("ef\r\ngh", 1);
  // Read-only turns cut into copy: the copy message, the text on the clipboard, the document
  // unchanged and unmodified.
  Memo->SetReadOnly(true);
  ExpectBox(IDOK, "Содержимое редактора было скопировано в буфер обмена Windows.");
  Commands->N167Click(nullptr);
  CheckLastBox(TUiIcon::Information, {IDOK});
  EXPECT_EQ(Board(), std::string("ef\r\ngh") + '\0');
  EXPECT_EQ(Memo->Text(), "ef\r\ngh");
  EXPECT_FALSE(Memo->Modified());
}

TEST_F(FindEditTest, ClearAll) {
  Start("ab\r\ncd", 1);
  Memo->SetSelLength(2);
  ExpectBoxAnsi(IDNO, Ansi("Вы уверены?\rВосстановить потерянный текст будет НЕВОЗМОЖНО!"));
  Commands->N95Click(nullptr);
  CheckLastBox(TUiIcon::Warning, {IDYES, IDNO});
  // The raw flags are checked as well as the icon and buttons decoded from them.
  EXPECT_EQ(Ui->History().back().Flags, UINT(MB_YESNO | MB_ICONWARNING));
  // Answer holds what the scripted box returned; No must leave the text as it was.
  EXPECT_EQ(Answer, IDNO);
  EXPECT_EQ(Memo->Text(), "ab\r\ncd");

  // Yes: everything goes, undo included (the box says it cannot come back).
  Memo->ReplaceSelection("X");
  Memo->SetBookmark(2, 1, 2);
  ExpectBoxAnsi(IDYES, Ansi("Вы уверены?\rВосстановить потерянный текст будет НЕВОЗМОЖНО!"));
  Commands->N95Click(nullptr);
  EXPECT_EQ(Memo->Text(), "");
  EXPECT_FALSE(Memo->CanUndo());
  EXPECT_FALSE(Memo->Modified());
  int ch = 0, line = 0;
  EXPECT_FALSE(Memo->GetBookmark(2, ch, line));

  // A read-only document is left alone, without asking.
  Start("keep");
  Memo->SetReadOnly(true);
  // No box is scripted for this run, so clearing a read-only document must not ask.
  Commands->N95Click(nullptr);
  EXPECT_EQ(Memo->Text(), "keep");
}

TEST_F(FindEditTest, PasteReplacingAllAndTheButtons) {
  Start("ab\r\ncd", 1);
  Widgets->ClipboardData()[CF_TEXT] = std::string("new") + '\0';
  // N173 pastes the clipboard over the whole text, not only the selection, as one undo step.
  Commands->N173Click(nullptr);
  EXPECT_EQ(Memo->Text(), "new");
  Memo->Undo();
  EXPECT_EQ(Memo->Text(), "ab\r\ncd");

  // Cut, copy and paste of the selection (tool bar buttons 6, 7, 8).
  Start("abcd", 1);
  // The selection is "bc" (start 1, length 2): copy leaves "abcd", cut leaves "ad", and pasting at
  // position 2, the end, gives "adbc".
  Memo->SetSelLength(2);
  Commands->XpSpeedButton7Click(nullptr);
  EXPECT_EQ(Board(), std::string("bc") + '\0');
  Commands->XpSpeedButton6Click(nullptr);
  EXPECT_EQ(Memo->Text(), "ad");
  Memo->SetSelStart(2);
  Commands->XpSpeedButton8Click(nullptr);
  EXPECT_EQ(Memo->Text(), "adbc");
}

TEST_F(FindEditTest, UndoAndDeleteSelection) {
  Start("abcd", 1);
  Memo->SetSelLength(2);
  // N96 deletes the selection; the second call has no selection left and changes nothing.
  Commands->N96Click(nullptr);
  EXPECT_EQ(Memo->Text(), "ad");
  Commands->N96Click(nullptr);  // nothing selected: nothing happens
  EXPECT_EQ(Memo->Text(), "ad");
  Commands->N97Click(nullptr);  // EM_UNDO
  EXPECT_EQ(Memo->Text(), "abcd");
  // Undo restores "bc" and selects it again, and returns the document to unmodified.
  EXPECT_EQ(Memo->SelText(), "bc");
  EXPECT_FALSE(Memo->Modified());
  Memo->SetReadOnly(true);
  Commands->N96Click(nullptr);
  EXPECT_EQ(Memo->Text(), "abcd");
}

// ---- sorting ----

std::string SortPrompt(int count) {
  // Builds the expected confirmation by converting both halves to ANSI around the decimal line
  // count, e.g. SortPrompt(3) for three lines.
  return Ansi("Функция пересортировки всех строк (а их в документе сейчас ") + std::to_string(count) +
         Ansi(" штук) поменяет весь текст в этом файле, потому что отсортирует их в алфавитном порядке. Продолжить?");
}

TEST_F(FindEditTest, SortIsOneUndoableChangeThatMarksTheDocument) {
  Start("b\r\nA\r\nc", 2);
  ExpectBoxAnsi(IDNO, SortPrompt(3));
  Commands->N309Click(nullptr);
  CheckLastBox(TUiIcon::Warning, {IDYES, IDNO});
  EXPECT_EQ(Memo->Text(), "b\r\nA\r\nc");

  ExpectBoxAnsi(IDYES, SortPrompt(3));
  Commands->N309Click(nullptr);
  EXPECT_EQ(Memo->Text(), "A\r\nb\r\nc");
  EXPECT_TRUE(Memo->Modified()) << "a sorted document is not lost on close";
  EXPECT_EQ(Memo->Caret(), (TBufferCoord{1, 1}));
  Memo->Undo();
  EXPECT_EQ(Memo->Text(), "b\r\nA\r\nc");
  // Undo returns to the unmodified start with nothing more to undo, so the whole sort is one step
  // that Redo repeats.
  EXPECT_FALSE(Memo->Modified());
  EXPECT_FALSE(Memo->CanUndo());
  Memo->Redo();
  EXPECT_EQ(Memo->Text(), "A\r\nb\r\nc");
}

TEST_F(FindEditTest, SortOrderIgnoresCaseAndKeepsEveryLine) {
  // Seven lines, one of them empty: the empty line sorts first and Latin before Cyrillic, while
  // the two spellings of "banana" compare equal when case is ignored, so the set check at index 4
  // and 5 accepts either order.
  Start(Ansi("яблоко\r\nБанан\r\n\r\nапельсин\r\nzebra\r\nApple\r\nбанан"));
  ExpectBoxAnsi(IDYES, SortPrompt(7));
  Commands->N309Click(nullptr);
  std::vector<std::string> lines;
  // The lines are read one by one to check the count stays 7, the empty line kept.
  for (int i = 0; i < Memo->Lines()->Count(); ++i) lines.push_back(Memo->Lines()->Get(i));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Apple");
  EXPECT_EQ(lines[2], "zebra");
  EXPECT_EQ(lines[3], Ansi("апельсин"));
  EXPECT_EQ(std::set<std::string>({lines[4], lines[5]}), std::set<std::string>({Ansi("Банан"), Ansi("банан")}));
  EXPECT_EQ(lines[6], Ansi("яблоко"));

  // Already in order, or read-only: nothing changes.
  Start("a\r\nB\r\nc");
  // "a", "B", "c" are already in order when case is ignored (a case-sensitive order would put "B"
  // first), so answering Yes still leaves the document unmodified.
  ExpectBoxAnsi(IDYES, SortPrompt(3));
  Commands->N309Click(nullptr);
  EXPECT_FALSE(Memo->Modified());
  Memo->SetReadOnly(true);
  Start("b\r\na");
  // No prompt is scripted for this run, and the text must stay unsorted.
  Commands->N309Click(nullptr);
  EXPECT_EQ(Memo->Text(), "b\r\na");
}

// ---- line count, read-only switch, indent, moving ----

TEST_F(FindEditTest, LineCountNamesTheDocument) {
  Start("a\r\nb\r\nc");
  ExpectBox(IDOK, "В \"Новый файл\" сейчас 3 активных строк.");
  Commands->N300Click(nullptr);
  CheckLastBox(TUiIcon::Information, {IDOK});
  // Only the last path component, "page.html", appears in the message; an empty document counts 0
  // lines.
  Doc = "/home/user/site/page.html";
  Start("");
  ExpectBox(IDOK, "В \"page.html\" сейчас 0 активных строк.");
  Commands->N300Click(nullptr);
}

TEST_F(FindEditTest, ReadOnlySwitch) {
  Start("x");
  ExpectBox(IDOK, "Теперь этот документ используется только для чтения.");
  Commands->N410Click(nullptr);
  // Turning read-only on warns, turning it off informs.
  CheckLastBox(TUiIcon::Warning, {IDOK});
  EXPECT_TRUE(Memo->ReadOnly());
  ExpectBox(IDOK, "Теперь этот документ можно редактировать.");
  Commands->N410Click(nullptr);
  CheckLastBox(TUiIcon::Information, {IDOK});
  EXPECT_FALSE(Memo->ReadOnly());
}

TEST_F(FindEditTest, GoToEndAndTheView) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + (i < 100 ? "\r\n" : "");
  Start(text);
  Commands->N303Click(nullptr);
  EXPECT_EQ(Memo->Caret(), (TBufferCoord{9, 100}));
  EXPECT_FALSE(Memo->HasSelection());
  EXPECT_TRUE(Memo->IsCaretInView());

  Start(text);
  ASSERT_GT(Memo->LinesInWindow(), 1);
  Commands->N311Click(nullptr);
  EXPECT_EQ(Memo->TopLine(), 2);
  Commands->N311Click(nullptr);
  Commands->N312Click(nullptr);
  EXPECT_EQ(Memo->TopLine(), 2);
  Commands->N310Click(nullptr);
  EXPECT_GT(Memo->TopLine(), 50);
  EXPECT_EQ(Memo->Caret(), (TBufferCoord{1, 1})) << "the view moves, the caret stays";

  // Removing the indent asks for a margin the control does not have: only
  // a repaint.
  Commands->N315Click(nullptr);
  EXPECT_EQ(Memo->Text(), text);
  EXPECT_FALSE(Memo->Modified());
}

TEST_F(FindEditTest, WindowsShownByTheCommands) {
  // Shown collects each window these commands open, in call order, each name followed by a
  // semicolon.
  Commands->N304Click(nullptr);
  Commands->N314Click(nullptr);
  Commands->N523Click(nullptr);
  EXPECT_EQ(Shown, "goto;indent;clipboard;");
}

// ---- slots ----

TEST_F(FindEditTest, TenSlots) {
  // Caret at 1 with length 2 selects "bc" for slot 1 (index 0); start 3, length 2 selects "de" for
  // slot 10 (index 9).
  Start("abcdef", 1);
  // Slot 1 gets bc, slot 10 gets de.
  Memo->SetSelLength(2);
  Commands->Handler("N1103Click")(nullptr);
  Memo->SetSelStart(3);
  Memo->SetSelLength(2);
  Commands->Handler("N1010Click")(nullptr);
  EXPECT_EQ(Slots[0], "bc");
  EXPECT_EQ(Slots[9], "de");
  // Copying without a selection empties the slot.
  Memo->SetSelStart(0);
  // With no selection left after setting the start, this copy empties slot 3 (index 2).
  Commands->Handler("N3103Click")(nullptr);
  EXPECT_EQ(Slots[2], "");

  // Pasting replaces the selection (one undo step), or inserts at the caret.
  Memo->SetSelStart(0);
  Memo->SetSelLength(1);
  // "a" is replaced by slot 10's "de": "de" + "bcdef" = "debcdef", caret at 2 after the insertion;
  // slot 1's "bc" then goes in there, giving "debcbcdef".
  Commands->Handler("N1011Click")(nullptr);
  EXPECT_EQ(Memo->Text(), "debcdef");
  EXPECT_EQ(Memo->SelStart(), 2);
  Commands->Handler("N1104Click")(nullptr);
  EXPECT_EQ(Memo->Text(), "debcbcdef");
  Memo->Undo();
  EXPECT_EQ(Memo->Text(), "debcdef");
  // An empty slot removes the selection and inserts nothing.
  Memo->SetSelStart(0);
  Memo->SetSelLength(2);
  // Selecting "de" and pasting the empty slot 3 deletes it, leaving "bcdef".
  Commands->Handler("N3104Click")(nullptr);
  EXPECT_EQ(Memo->Text(), "bcdef");
  // Read-only: nothing goes in.
  Memo->SetReadOnly(true);
  Commands->Handler("N1104Click")(nullptr);
  EXPECT_EQ(Memo->Text(), "bcdef");
  // Clearing empties all ten.
  Slots.fill("x");
  Commands->N418Click(nullptr);
  for (const std::string& s : Slots) EXPECT_EQ(s, "");
}

// A slot's text that would take the document past the limit is refused
// before anything changes, as a paste is (the selection still counted).
TEST_F(FindEditTest, ASlotPastTheSizeLimitIsRefused) {
  // A copy of the host with its own TextLimit builds a separate command object per limit, so the
  // fixture's Commands keeps its limit.
  TEditCommandsHost host = Commands->Host();
  for (const std::int64_t limit : {std::int64_t(7), std::int64_t(6)}) {
    host.TextLimit = limit;
    TMainEditCommands limited(&Window, host);
    Start("ab\r\nc", 0);
    // The check adds the slot's 2 characters to all 5 of "ab\r\nc" without subtracting the 1
    // selected: 7, which fits a limit of 7 and exceeds 6.
    Memo->SetSelLength(1);
    Slots[3] = "xy";
    try {
      limited.Handler("N416Click")(nullptr);
      EXPECT_EQ(limit, 7);
      EXPECT_EQ(Memo->Text(), "xyb\r\nc");
    } catch (const ESrcEditTextTooLarge& e) {
      EXPECT_EQ(limit, 6);
      // Slots[3] is slot number 4, the one N416 pastes.
      EXPECT_EQ(e.Message(), SlotTooLargeMessage(4));
      EXPECT_EQ(Memo->Text(), "ab\r\nc");
      EXPECT_FALSE(Memo->Modified());
    }
  }
}

TEST_F(FindEditTest, EverySlotHandlerHasItsOwnSlot) {
  // Handler names in slot order; they follow no single pattern (slot 6 pastes through N2106Click),
  // so the two tables fix which handler owns which slot.
  const char* copy[] = {"N1103Click", "N2104Click", "N3103Click", "N415Click", "N513Click",
                        "N613Click",  "N713Click",  "N810Click",  "N910Click", "N1010Click"};
  const char* paste[] = {"N1104Click", "N2105Click", "N3104Click", "N416Click", "N514Click",
                         "N2106Click", "N714Click",  "N811Click",  "N911Click", "N1011Click"};
  Start("x", 0);
  Memo->SelectAll();
  for (int i = 0; i < 10; ++i) {
    Slots.fill(std::string());
    Commands->Handler(copy[i])(nullptr);
    // After copy i only slot i may hold "x"; any other slot touched fails with that handler's
    // name.
    for (int j = 0; j < 10; ++j) EXPECT_EQ(Slots[j], i == j ? "x" : "") << copy[i];
  }
  for (int i = 0; i < 10; ++i) {
    Slots.fill(std::string());
    Slots[i] = "S" + std::to_string(i);
    // Each paste starts from an empty document, so the text must be exactly "S" followed by the
    // slot's index.
    Start("", 0);
    Commands->Handler(paste[i])(nullptr);
    EXPECT_EQ(Memo->Text(), Slots[i]) << paste[i];
  }
}

// ---- handler names, the editor menu ----

TEST_F(FindEditTest, HandlersByName) {
  std::set<std::string> names;
  for (const std::string& n : TMainEditCommands::HandlerNames()) {
    // insert reports a duplicate name as false; every listed name must also resolve to a handler,
    // 47 in all, while an unknown name yields an empty one.
    EXPECT_TRUE(names.insert(n).second) << n;
    EXPECT_TRUE(Commands->Handler(n)) << n;
  }
  EXPECT_EQ(names.size(), 47u);
  EXPECT_FALSE(Commands->Handler("NoSuchClick"));
}

TEST_F(FindEditTest, EditorMenuEnablesTheSelectionItems) {
  TPopupMenu menu(&Window);
  TMenuItem* selection = NewItem(&Window, Ansi("Выделенный текст"));
  TMenuItem* hex = NewItem(&Window, Ansi("Определить цвет HEX... "));
  TMenuItem* other = NewItem(&Window, Ansi("Найти..."));
  AddItems(menu.Items(), {selection, hex, other});
  // The items a selection enables are the menu rows marked kSelection.
  const std::vector<TMenuItem*> selectionItems = {selection, hex};
  TEditCommandsHost host = Commands->Host();
  // SelectionItems keeps a pointer to the local vector, which outlives the command object built
  // from this host.
  host.SelectionItems = &selectionItems;
  TMainEditCommands commands(nullptr, host);
  Start("abc", 1);
  // A caret without a selection disables both selection items; a one-character selection enables
  // them, and the item outside the list stays enabled.
  commands.PopupMenu1Popup(nullptr);
  EXPECT_FALSE(selection->Enabled());
  EXPECT_FALSE(hex->Enabled());
  Memo->SetSelLength(1);
  commands.PopupMenu1Popup(nullptr);
  EXPECT_TRUE(selection->Enabled());
  EXPECT_TRUE(hex->Enabled());
  EXPECT_TRUE(other->Enabled());
}

}  // namespace
