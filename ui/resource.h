// Resource and command numbers of Quenlow.
#pragma once

#define IDM_ABOUT 0x0010  // system-menu command: below 0xF000, low four bits clear

#define IDR_MAIN_MENU 4
#define IDR_GATEWAY_MENU 5  // the list's context menu
#define IDD_ABOUT 100
#define IDS_ABOUT 101
#define IDD_GATEWAY_DIALOG 102
#define IDD_LIST_CHECK 103  // Edit > Check List's box
#define IDI_APP_ICON 128

#define IDC_GATEWAY_LIST 1000
#define IDC_REMOVE 1001
#define IDC_CURRENT_SERVERS 1002
#define IDC_ADD_SERVER 1003
#define IDC_NAME 1004
#define IDC_CLEAR_FIELDS 1005
#define IDC_NAME_LABEL 1006
#define IDC_ADD 1007
#define IDC_UPDATE 1008
#define IDC_SAVE_AND_EXIT 1010
#define IDC_GAME 1011
#define IDC_ADDRESS 1013
#define IDC_ADDRESS_LABEL 1014
#define IDC_TIMEZONE 1017
#define IDC_TIMEZONE_LABEL 1018
#define IDC_NOTICE 1019  // a line that tells what the player should know, without a box
#define IDC_GATEWAY_HEADER 1020  // the list's column titles, made at run time
#define IDC_STATUS 1021          // the status bar, made at run time
#define IDC_TIMEZONE_PICK 1022   // the timezone's drop-down of UTC offsets
#define IDC_ABOUT_HELP 1023      // the About box's way to the help
#define IDC_CHECK_TEXT 1024      // Check List's findings, read-only, to be copied

#define ID_FILE_EXIT 32771
#define ID_HELP_ABOUT 32775
#define ID_GATEWAY_COPY 32776
#define ID_GATEWAY_COPY_ALL 32777
#define ID_GATEWAY_PASTE 32778
#define ID_GATEWAY_MOVE_UP 32779
#define ID_GATEWAY_MOVE_DOWN 32780
#define ID_FILE_IMPORT 32781
#define ID_FILE_EXPORT 32782
#define ID_FILE_RESTORE_BACKUP 32783
#define ID_EDIT_UNDO 32784
#define ID_EDIT_REDO 32785
#define ID_EDIT_REVERT 32786
#define ID_GATEWAY_USE_BY_DEFAULT 32787  // marks the gateway the game starts on
#define ID_FILE_SAVE 32788
#define ID_EDIT_CUT 32789
#define ID_EDIT_COPY 32790
#define ID_EDIT_PASTE 32791
#define ID_EDIT_DELETE 32792
#define ID_EDIT_SELECT_ALL 32793
#define ID_GATEWAY_MOVE_TOP 32794
#define ID_GATEWAY_MOVE_BOTTOM 32795
#define ID_HELP_CONTENTS 32796  // "Quenlow Help": README.txt beside the program
#define ID_EDIT_CHECK_LIST 32797
#define ID_EDIT_REPAIR_LIST 32798
// The timezone's drop-down, one command an entry from UTC-12 on: 32800 to 32826.
#define ID_TIMEZONE_FIRST 32800

#define IDR_MAIN_ACCELERATORS 6
