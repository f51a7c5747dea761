// Numbers of the framework's own commands, strings and dialog results, as the programs use them.
#pragma once

namespace korva::ui {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

constexpr int kMbOk = 0x0;
constexpr int kMbYesNo = 0x4;
constexpr int kMbIconExclamation = 0x30;
constexpr int kMbOkCancel = 0x1;
constexpr int kMbIconStop = 0x10;
constexpr int kMbIconQuestion = 0x20;
constexpr int kMbIconInformation = 0x40;
// Return answers with the second button (No, Cancel): for a question whose Yes loses work.
constexpr int kMbDefaultSecond = 0x100;

constexpr int kIdFileNew = 0xE100;
constexpr int kIdFileOpen = 0xE101;
constexpr int kIdFileClose = 0xE102;
constexpr int kIdFileSave = 0xE103;
constexpr int kIdFileSaveAs = 0xE104;
constexpr int kIdFilePrintSetup = 0xE106;
constexpr int kIdFilePrint = 0xE107;
constexpr int kIdFilePrintPreview = 0xE109;
constexpr int kIdEditCopy = 0xE122;
constexpr int kIdEditCut = 0xE123;    // 57635
constexpr int kIdEditPaste = 0xE125;  // 57637
constexpr int kIdEditUndo = 0xE12B;   // 57643
constexpr int kIdWindowNew = 0xE130;
constexpr int kIdWindowCascade = 0xE132;  // 57650
constexpr int kIdWindowTile = 0xE133;     // 57651
constexpr int kIdAppAbout = 0xE140;
constexpr int kIdAppExit = 0xE141;
constexpr int kIdContextHelp = 0xE145;  // 57669
constexpr int kIdHelp = 0xE146;         // 57670
constexpr int kIdNextPane = 0xE150;     // 57680
constexpr int kIdPrevPane = 0xE151;     // 57681

// The Window menu's list of open child windows: the n-th entry (from 0) sends this plus n.
constexpr int kIdFirstMdiChild = 0xFF00;  // 65280

// The frame's bars, shown and hidden by the View menu (also the ids of the bars themselves).
constexpr int kIdViewToolbar = 0xE800;    // 59392
constexpr int kIdViewStatusBar = 0xE801;  // 59393

constexpr int kIdsMemoryError = 61706;  // "Insufficient memory to perform operation."

// Why a document's views are told to update (0 = everything).
constexpr long kHintAll = 0;

}  // namespace korva::ui
