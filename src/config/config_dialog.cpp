#include "config/config_dialog.h"

#include <cstddef>

#include "config/choice_tables.h"
#include "platform/dlg.h"
#include "platform/vio.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace {

// The values the dialog edits; set anew at every opening, committed on OK.
struct PendingConfig {
  UCHAR pendingAttr = 0;
  SHORT pendingCellHeight = 0;
  SHORT pendingCellWidth = 0;
  SHORT pendingBirthMonth = 0;  // the position in list 305
  SHORT pendingBirthDay = 0;    // the position in list 306
  USHORT pendingSavePosition = 0;
};

PendingConfig pendingConfig;

// A list box's selection and a check box's click share the code.
constexpr USHORT kSelectedOrClicked = 1;
static_assert(LN_SELECT == kSelectedOrClicked && BN_CLICKED == kSelectedOrClicked);

// The entries of CellSizeTable that the list offers after "8 x 8": position p
// (from 1) is entry p + first - 1, which is also where the lookup starts.
struct CellSizeRange {
  std::size_t first;
  std::size_t last;  // below first: no further sizes
};

CellSizeRange CellSizeRangeOf(USHORT adapter) {
  switch (adapter) {
    case DISPLAY_MONOCHROME:
    case DISPLAY_CGA:
      return {1, 0};
    case DISPLAY_EGA:
      return {1, 1};
    case DISPLAY_VGA:
      return {2, 2};
    case DISPLAY_8514A:
      return {3, 9};
    default:
      // A kind we know nothing of offers every size, position p being entry p.
      return {1, CellSizeTable.size() - 1};
  }
}

CellSizeRange PresentCellSizeRange() {
  return CellSizeRangeOf(AppState.videoConfig.adapter);
}

// The number at the start of a two-digit text; the field's end stops it too.
SHORT DecimalValue(const CHAR (&text)[3]) {
  SHORT value = 0;
  for (CHAR c : text) {
    if (c < '0' || c > '9') break;
    value = static_cast<SHORT>(value * 10 + (c - '0'));
  }
  return value;
}

// "07" for 7, "31" for 31: a leading zero below 10, otherwise the first two
// digits.
void WriteTwoDigits(SHORT value, CHAR (&text)[3]) {
  const int number = value < 0 ? 0 : value;
  char digits[8] = {};
  int n = 0;
  int rest = number;
  do {
    digits[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  if (number <= 9) {
    text[0] = '0';
    text[1] = digits[0];
  } else {
    text[0] = digits[n - 1];
    text[1] = digits[n - 2];
  }
  text[2] = '\0';
}

void SelectItem(HWND hwndDlg, USHORT idList, SHORT position) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_SELECTITEM, MPFROMSHORT(position), MPFROMSHORT(TRUE));
}

MRESULT InitDialog(HWND hwndDlg) {
  pendingConfig.pendingAttr = calendarSettings.fillAttr;
  pendingConfig.pendingCellHeight = calendarSettings.cellHeight;
  pendingConfig.pendingCellWidth = calendarSettings.cellWidth;
  pendingConfig.pendingBirthMonth = DecimalValue(calendarSettings.birthMonth);
  pendingConfig.pendingBirthDay = DecimalValue(calendarSettings.birthDay);
  pendingConfig.pendingSavePosition = 0;

  FillColourList(hwndDlg, IDC_FOREGROUND);
  FillColourList(hwndDlg, IDC_BACKGROUND);
  FillCellSizeList(hwndDlg, IDC_CELL_SIZE);
  FillMonthList(hwndDlg, IDC_BIRTH_MONTH);
  FillDayList(hwndDlg, IDC_BIRTH_DAY);

  // Each selection notifies us and stores the value it shows; a position past
  // the end selects nothing and the pending value stays.
  SelectItem(hwndDlg, IDC_BACKGROUND, static_cast<SHORT>(pendingConfig.pendingAttr >> 4));
  SelectItem(hwndDlg, IDC_FOREGROUND, static_cast<SHORT>(pendingConfig.pendingAttr & 0x0F));
  SelectItem(hwndDlg, IDC_CELL_SIZE,
             CellSizeListPosition(pendingConfig.pendingCellHeight, pendingConfig.pendingCellWidth));
  SelectItem(hwndDlg, IDC_BIRTH_MONTH, pendingConfig.pendingBirthMonth);
  SelectItem(hwndDlg, IDC_BIRTH_DAY, pendingConfig.pendingBirthDay);

  WinSendDlgItemMsg(hwndDlg, IDC_SAVE_POSITION, BM_SETCHECK,
                    MPFROMUSHORT(pendingConfig.pendingSavePosition), MPVOID);
  WinSendDlgItemMsg(hwndDlg, IDC_SAVE_TO_DISK, BM_SETCHECK,
                    MPFROMUSHORT(AppState.saveToProfile ? 1 : 0), MPVOID);
  return FALSE;  // the dialog manager places the focus
}

bool IsListBox(USHORT id) {
  return id == IDC_FOREGROUND || id == IDC_BACKGROUND || id == IDC_CELL_SIZE ||
         id == IDC_BIRTH_MONTH || id == IDC_BIRTH_DAY;
}

void ChooseCellSize(SHORT position) {
  std::size_t entry = static_cast<std::size_t>(position);
  if (position != 0) entry += PresentCellSizeRange().first - 1;
  if (entry >= CellSizeTable.size()) return;  // no such size: keep the one we have
  pendingConfig.pendingCellWidth = CellSizeTable[entry].width;
  pendingConfig.pendingCellHeight = CellSizeTable[entry].height;
}

// A selection or a click; false when the control is not one of ours.
bool ActOnControl(USHORT id, SHORT position) {
  switch (id) {
    case IDC_FOREGROUND:
      pendingConfig.pendingAttr =
          static_cast<UCHAR>((pendingConfig.pendingAttr & 0xF0) | (position & 0x0F));
      return true;
    case IDC_BACKGROUND:
      pendingConfig.pendingAttr =
          static_cast<UCHAR>((pendingConfig.pendingAttr & 0x0F) | ((position & 0x0F) << 4));
      return true;
    case IDC_CELL_SIZE:
      ChooseCellSize(position);
      return true;
    case IDC_SAVE_POSITION:
      pendingConfig.pendingSavePosition = pendingConfig.pendingSavePosition ? 0 : 1;
      return true;
    case IDC_BIRTH_MONTH:
      pendingConfig.pendingBirthMonth = position;
      return true;
    case IDC_BIRTH_DAY:
      pendingConfig.pendingBirthDay = position;
      return true;
    case IDC_SAVE_TO_DISK:
      // Takes effect at once; CANCEL does not undo it.
      AppState.saveToProfile = AppState.saveToProfile ? FALSE : TRUE;
      return true;
    default:
      return false;
  }
}

MRESULT ControlNotification(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  const USHORT id = USHORT1FROMMP(mp1);
  const USHORT code = USHORT2FROMMP(mp1);
  SHORT position = LIT_NONE;
  if (IsListBox(id)) {
    position = SHORT1FROMMR(
        WinSendDlgItemMsg(hwndDlg, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
  }
  // A list with nothing selected has no value to take.
  const bool hasValue = !IsListBox(id) || position >= 0;
  if (code == kSelectedOrClicked && hasValue && ActOnControl(id, position)) return 0;
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void CommitPending() {
  calendarSettings.fillAttr = pendingConfig.pendingAttr;
  calendarSettings.cellHeight = pendingConfig.pendingCellHeight;
  calendarSettings.cellWidth = pendingConfig.pendingCellWidth;
  WriteTwoDigits(pendingConfig.pendingBirthMonth, calendarSettings.birthMonth);
  WriteTwoDigits(pendingConfig.pendingBirthDay, calendarSettings.birthDay);
  AppState.savePosition = pendingConfig.pendingSavePosition;
}

MRESULT Command(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (USHORT1FROMMP(mp1)) {
    case DID_OK:
      CommitPending();
      WinDismissDlg(hwndDlg, TRUE);
      return 0;
    case DID_CANCEL:
      WinDismissDlg(hwndDlg, FALSE);
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

}  // namespace

void FillCellSizeList(HWND hwndDlg, USHORT idList) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_DELETEALL, MPVOID, MPVOID);
  const CellSizeRange range = PresentCellSizeRange();
  auto append = [&](std::size_t entry) {
    WinSendDlgItemMsg(hwndDlg, idList, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                      MPFROMP(CellSizeNameTable[entry].data()));
  };
  append(0);  // every adapter offers "8 x 8"
  for (std::size_t entry = range.first; entry <= range.last; ++entry) append(entry);
}

SHORT CellSizeListPosition(SHORT height, SHORT width) {
  if (width == CellSizeTable[0].width && height == CellSizeTable[0].height) return 0;
  // The walk runs to the last entry whatever the list holds, so a size the
  // list does not offer lands past its end.
  SHORT position = 1;
  for (std::size_t entry = PresentCellSizeRange().first; entry < CellSizeTable.size(); ++entry) {
    if (CellSizeTable[entry].width == width && CellSizeTable[entry].height == height) {
      return position;
    }
    ++position;
  }
  return position;
}

MRESULT CONFIGDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return InitDialog(hwndDlg);
    case WM_CONTROL:
      return ControlNotification(hwndDlg, msg, mp1, mp2);
    case WM_COMMAND:
      return Command(hwndDlg, msg, mp1, mp2);
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

void ConfigureCommand(HWND hwndClient) {
  if (WinDlgBox(HWND_DESKTOP, hwndClient, CONFIGDLGPROC, NULLHANDLE, DLG_CONFIG, nullptr) == 0) {
    return;  // cancelled: nothing saved, nothing repainted
  }
  SaveSettings(AppState.hwndFrame);
  ApplyCellSize(AppState.hvps);
  WinInvalidateRect(hwndClient, nullptr, FALSE);
}
