// Identifiers of the framework tests' own dialog.
#pragma once

#define IDD_TEST_DIALOG 200
#define IDD_BROKEN_LIST_DATA 300 // list data only, with records the framework must skip
#define IDC_TEXT 201
#define IDC_BUDDY 202
#define IDC_SPIN 203
#define IDC_SLIDER 204
#define IDC_LIST 205
#define IDC_PUSH 206
#define IDC_OTHER_EDIT 207
