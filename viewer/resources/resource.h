// Resource and command ids of the viewer.
#pragma once

#define IDI_ORVELA 1
#define IDR_MAINMENU 3
#define IDR_ACCELERATORS 4
#define IDB_TOOLBAR 5

// The colour-scheme file's document icon, the program's second icon.
#define IDI_SCHEME_FILE 2

// The colour dialog and its controls.
#define IDD_COLOURS 7
#define IDC_COLOURS_PREVIEW 103
#define IDC_COLOURS_ACCEPT 104
#define IDC_COLOURS_HELP 105
#define IDC_COLOURS_BACKUP 106
#define IDC_COLOURS_RESTORE 107

#define IDM_EXIT 101
#define IDM_REFRESH 102
#define IDM_DRIVE_PLACEHOLDER 104
#define IDM_HELP_CONTENTS 105
#define IDM_ABOUT 107
#define IDM_BLEND_0 110
#define IDM_BLEND_ALL 120
#define IDM_VIEW_EXPLORER 130
#define IDM_SYNC_PLACEMENT 131
#define IDM_EXPLORER_DEFAULT 132
#define IDM_EXPLORER_LARGE 133
#define IDM_EXPLORER_SMALL 134
#define IDM_EXPLORER_LIST 135
#define IDM_EXPLORER_DETAILS 136
#define IDM_VIEW_MENU 140
#define IDM_VIEW_TOOLBAR 141
#define IDM_MAIN_POPUP 142
#define IDM_DRIVE_POPUP 143
#define IDM_BLEND_POPUP 146
#define IDM_CONFIG_COLOURS 147
#define IDM_DRIVE_FIRST 1000
#define IDM_DRIVE_LAST 1999
