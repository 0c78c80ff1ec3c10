// Resource and control ids of the setup.
#pragma once

#define IDD_README 1
#define IDD_READY 2
#define IDD_WELCOME 3
#define IDB_WIZARD 4
#define IDD_OPTIONS 9
#define IDI_SETUP 11

#define IDC_WELCOME_TITLE 5
#define IDC_WELCOME_AUTHOR 6
#define IDC_WELCOME_PRODUCT 7
#define IDC_README_TEXT 8
#define IDC_READY_TITLE 10
#define IDC_PROGRAM_GROUP 101
#define IDC_START_MENU 102
#define IDC_DESKTOP 103
#define IDC_INSTALL_DIR 104
#define IDC_START_AFTER 105
#define IDC_BROWSE 1000
