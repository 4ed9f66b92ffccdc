; The calendar's setup for 64-bit Windows: a per-user install that needs no administrator rights.
; packaging/windows/build.sh compiles it and defines:
;   FP_VERSION    the project version as it is shown, such as 1.0
;   FP_VERSION_QUAD  the same as the four numbers a file's version has, such as 1.0.0.0
;   FP_STAGE      a folder holding flockenpforte.exe and res\ as they are to be installed
;   FP_RES_LIST   an include file with the macro FP_DELETE_RES: one Delete for each file of res\
;   FP_ICON       the program's icon
;   FP_WELCOME_BITMAP  the picture of the welcome and finish pages
;   FP_OUTFILE    the setup to write

; Debian's default stub is 32-bit, and a 64-bit-only wine cannot start it.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh

!define FP_NAME "Flockenpforte"
!define FP_EXE "flockenpforte.exe"
!define FP_UNINSTALLER "uninstall.exe"
!define FP_LINK "Flockenpforte.lnk"
!define FP_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Flockenpforte"

Name "${FP_NAME}"
OutFile "${FP_OUTFILE}"
; An upgrade goes where the last install went, whatever folder the user chose then.
InstallDir "$LOCALAPPDATA\Programs\Flockenpforte"
InstallDirRegKey HKCU "${FP_UNINSTALL_KEY}" "InstallLocation"
BrandingText "${FP_NAME} ${FP_VERSION}"

VIProductVersion "${FP_VERSION_QUAD}"
VIFileVersion "${FP_VERSION_QUAD}"

!define MUI_ICON "${FP_ICON}"
!define MUI_UNICON "${FP_ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FP_WELCOME_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
; The description under the list leaves the list wide enough for the longer names.
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TEXT "$(FP_WELCOME_TEXT)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE DescribeDoorsFolder
!define MUI_PAGE_CUSTOMFUNCTION_SHOW MakeRoomForDoorsFolder
!define MUI_FINISHPAGE_TEXT "$(FP_FINISH_TEXT)"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(FP_FINISH_RUN)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartCalendar
; The second check box of the page, meant for a read-me, opens the folder of the opened doors.
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(FP_FINISH_OPEN_FOLDER)"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenDoorsFolder
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "$(FP_UNINSTALL_TOP)"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.HideSpaceRequired
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"
!include "${__FILEDIR__}/german.nsh"
!include "${FP_RES_LIST}"

; While the calendar runs, its program cannot be replaced or removed. A silent run gives up with
; exit code 2.
!macro FP_REFUSE_WHILE_RUNNING
  ${Do}
    FindWindow $0 "TfAdvent"
    ${IfThen} $0 = 0 ${|} ${Break} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(FP_CLOSE_CALENDAR)" /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
!macroend

Section "!$(FP_SECTION_PROGRAM)" SecProgram
  SectionIn RO
  ; An upgrade replaces the pictures as a whole: one that only an older version shipped goes too.
  ; res\ is the setup's own folder; the calendar only reads it.
  SetOutPath "$INSTDIR\res"
  Delete "$INSTDIR\res\*.dat"
  File "${FP_STAGE}/res/*.dat"

  ; The calendar reads res\ and writes texte\ and bilder\ below the folder it is started in, so the
  ; shortcut starts it in its own folder (CreateShortcut takes $OUTDIR as the working directory).
  SetOutPath "$INSTDIR"
  File "${FP_STAGE}/${FP_EXE}"
  WriteUninstaller "$INSTDIR\${FP_UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${FP_LINK}" "$INSTDIR\${FP_EXE}" "" "$INSTDIR\${FP_EXE}" 0 \
    SW_SHOWNORMAL "" "$(FP_LINK_COMMENT)"

  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "DisplayName" "${FP_NAME}"
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "DisplayVersion" "${FP_VERSION}"
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${FP_EXE},0"
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "Publisher" "${FP_NAME}"
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${FP_UNINSTALLER}"'
  WriteRegStr HKCU "${FP_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${FP_UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${FP_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${FP_UNINSTALL_KEY}" "NoRepair" 1
  ; In KB; the doors the user opens later are not counted.
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKCU "${FP_UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(FP_SECTION_DESKTOP)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${FP_LINK}" "$INSTDIR\${FP_EXE}" "" "$INSTDIR\${FP_EXE}" 0 \
    SW_SHOWNORMAL "" "$(FP_LINK_COMMENT)"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(FP_SECTION_PROGRAM_INFO)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(FP_SECTION_DESKTOP_INFO)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  !insertmacro FP_REFUSE_WHILE_RUNNING
  ; Whoever had a desktop shortcut keeps it over an upgrade.
  ${If} ${FileExists} "$DESKTOP\${FP_LINK}"
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; AppData is hidden in Explorer, so a path below it is of little help by itself: the finish page
; also gives the way there that works, %LOCALAPPDATA% typed into the address bar.
Var DoorsFolderWay
Function DescribeDoorsFolder
  StrCpy $DoorsFolderWay ""
  StrLen $0 "$LOCALAPPDATA\"
  StrCpy $1 "$INSTDIR" $0
  ${If} $1 == "$LOCALAPPDATA\"
    StrCpy $1 "$INSTDIR" "" $0
    StrCpy $DoorsFolderWay "$(FP_FINISH_FOLDER_WAY)"
  ${EndIf}
FunctionEnd

; The page leaves its text four lines above the check boxes; the folder's path and the way to it
; need more, so the text grows to 110 dialog units and the check boxes move down below it.
Function MakeRoomForDoorsFolder
  ; The text's left, top and right in the page's pixels.
  System::Call "*(i, i, i, i)p.r0"
  System::Call "user32::GetWindowRect(p $mui.FinishPage.Text, p r0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.FinishPage, p r0, i 2)"
  System::Call "*$0(i .r1, i .r2, i .r3)"
  ; 110, 115 and 133 dialog units down from there, and a check box's 10, in pixels.
  System::Call "*$0(i 0, i 110, i 0, i 115)"
  System::Call "user32::MapDialogRect(p $mui.FinishPage, p r0)"
  System::Call "*$0(i, i .r4, i, i .r5)"
  System::Call "*$0(i 0, i 133, i 0, i 10)"
  System::Call "user32::MapDialogRect(p $mui.FinishPage, p r0)"
  System::Call "*$0(i, i .r6, i, i .r7)"
  System::Free $0
  IntOp $8 $3 - $1
  ; SWP_NOZORDER | SWP_NOACTIVATE, and SWP_NOMOVE for the text.
  System::Call "user32::SetWindowPos(p $mui.FinishPage.Text, p 0, i 0, i 0, i r8, i r4, i 0x16)"
  IntOp $9 $2 + $5
  System::Call "user32::SetWindowPos(p $mui.FinishPage.Run, p 0, i r1, i r9, i r8, i r7, i 0x14)"
  IntOp $9 $2 + $6
  System::Call "user32::SetWindowPos(p $mui.FinishPage.ShowReadme, p 0, i r1, i r9, i r8, i r7, i 0x14)"
FunctionEnd

Function OpenDoorsFolder
  ExecShell "open" "$INSTDIR"
FunctionEnd

; Started the way its shortcut starts it: in its own folder.
Function StartCalendar
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\${FP_EXE}"'
FunctionEnd

Function un.onInit
  !insertmacro FP_REFUSE_WHILE_RUNNING
FunctionEnd

; Removing needs no space: "0.0 KB needed" would only puzzle.
Function un.HideSpaceRequired
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1023
  ShowWindow $0 ${SW_HIDE}
FunctionEnd

; Only what the setup put there goes; the folder itself only when nothing else is left in it.
Section "!un.$(FP_SECTION_UN_PROGRAM)" SecUnProgram
  SectionIn RO
  Delete "$INSTDIR\${FP_EXE}"
  !insertmacro FP_DELETE_RES
  RMDir "$INSTDIR\res"
  Delete "$SMPROGRAMS\${FP_LINK}"
  Delete "$DESKTOP\${FP_LINK}"
  DeleteRegKey HKCU "${FP_UNINSTALL_KEY}"
  Delete "$INSTDIR\${FP_UNINSTALLER}"
SectionEnd

; The opened doors are the user's: they stay unless asked for.
Section /o "un.$(FP_SECTION_UN_DOORS)" SecUnDoors
  RMDir /r "$INSTDIR\texte"
  RMDir /r "$INSTDIR\bilder"
SectionEnd

Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnProgram} "$(FP_SECTION_UN_PROGRAM_INFO)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnDoors} "$(FP_SECTION_UN_DOORS_INFO)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
