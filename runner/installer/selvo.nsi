; The per-user installer selvo-setup.exe (scripts/package-windows): the program,
; its Qt libraries and plugins, fonts and translations, a Start-menu entry, the
; "selvo:" link scheme and an uninstaller. No administrator rights: everything
; goes under the user's own profile and registry.
;   runner/installer/make-installer <staged folder> <selvo-setup.exe> <x.y.z>
; (which lists the staged files in selvo-files.txt, then runs makensis).
; A 64-bit installer for the 64-bit program (Wine without its 32-bit half runs it too).
Target amd64-unicode
; Drawn at the screen's own scale: at 125 % and 150 % Windows would otherwise
; stretch the 96 DPI pages into blurred ones.
ManifestDPIAware true
!include "MUI2.nsh"
!include "FileFunc.nsh"

!ifndef VERSION
  !define VERSION "0.0.0"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\selvo"

Name "selvo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\selvo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!define MUI_ICON "${STAGE}\selvo.ico"
!define MUI_UNICON "${STAGE}\selvo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\selvo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Arabic"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"
LangString programOpen ${LANG_ARABIC} "selvo مفتوح. أغلقه ثم أعد المحاولة."
LangString programOpen ${LANG_FRENCH} "selvo est ouvert. Fermez-le, puis réessayez."
LangString programOpen ${LANG_ENGLISH} "selvo is open. Close it, then try again."

Function .onInit
  SetShellVarContext current
FunctionEnd
Function un.onInit
  SetShellVarContext current
FunctionEnd

; Removes what $INSTDIR\selvo-files.txt names: one path a line, inside the
; folder; a folder ends in a backslash and goes only once empty. Nothing else
; in the folder is touched: the merchant may have chosen one that holds files
; of their own.
!macro RemoveListedFunction prefix
Function ${prefix}RemoveListed
  Push $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  FileOpen $0 "$INSTDIR\selvo-files.txt" r
  IfErrors done
  next:
    ClearErrors
    FileRead $0 $1
    IfErrors close
    trim:
      StrCpy $2 $1 1 -1
      StrCmp $2 "$\r" chop
      StrCmp $2 "$\n" chop
      Goto trimmed
    chop:
      StrCpy $1 $1 -1
      Goto trim
    trimmed:
    StrCmp $1 "" next
    ; Neither a way up nor another drive.
    StrCpy $3 0
    scan:
      StrCpy $2 $1 2 $3
      StrCmp $2 "" scanned
      StrCmp $2 ".." next
      StrCpy $2 $1 1 $3
      StrCmp $2 ":" next
      IntOp $3 $3 + 1
      Goto scan
    scanned:
    StrCpy $2 $1 1
    StrCmp $2 "\" next
    StrCpy $2 $1 1 -1
    StrCmp $2 "\" folder
    Delete "$INSTDIR\$1"
    Goto next
    folder:
    RMDir "$INSTDIR\$1"
    Goto next
  close:
  FileClose $0
  Delete "$INSTDIR\selvo-files.txt"
  done:
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveListedFunction ""
!insertmacro RemoveListedFunction "un."

; Files of a running program cannot be replaced or removed: an install would
; leave a mix of two versions, an uninstall half the program. The host library
; cannot be opened for writing while the program has it loaded.
!macro WaitUntilClosedFunction prefix
Function ${prefix}WaitUntilClosed
  Push $0
  retry:
  IfFileExists "$INSTDIR\selvo_host.dll" 0 closed
  ClearErrors
  FileOpen $0 "$INSTDIR\selvo_host.dll" a
  IfErrors 0 opened
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(programOpen)" /SD IDCANCEL IDRETRY retry
  Pop $0
  Abort
  opened:
  FileClose $0
  closed:
  Pop $0
FunctionEnd
!macroend
!insertmacro WaitUntilClosedFunction ""
!insertmacro WaitUntilClosedFunction "un."

Section "selvo"
  Call WaitUntilClosed
  ; What an earlier version installed goes first: a plugin it had and this one
  ; has not would still be loaded. The merchant's data is not in this folder.
  IfFileExists "$INSTDIR\selvo-files.txt" listed
  IfFileExists "$INSTDIR\selvo_host.dll" 0 listed
    ; Installed before the list was kept: its own folders.
    RMDir /r "$INSTDIR\data"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
  listed:
  Call RemoveListed
  ; The files an in-program update replaced belong to another version: the
  ; program would put them back over these where the application did not load.
  RMDir /r "$INSTDIR\.selvo-update"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\selvo.lnk" "$INSTDIR\selvo.exe"
  ; The browser's sign-in comes back through "selvo:" links (the program
  ; writes the same keys at each start).
  WriteRegStr HKCU "Software\Classes\selvo" "" "URL:selvo"
  WriteRegStr HKCU "Software\Classes\selvo" "URL Protocol" ""
  WriteRegStr HKCU "Software\Classes\selvo\shell\open\command" "" '"$INSTDIR\selvo.exe" "%1"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "selvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "selvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\selvo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the list of installed programs shows, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The user's data (its folder, the program's own settings) stays, and so does
; whatever else the chosen folder held.
Section "Uninstall"
  Call un.WaitUntilClosed
  Delete "$SMPROGRAMS\selvo.lnk"
  DeleteRegKey HKCU "Software\Classes\selvo"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Call un.RemoveListed
  RMDir /r "$INSTDIR\.selvo-update"
  Delete "$INSTDIR\uninstall.exe"
  ; A folder that is the current one cannot be removed.
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
SectionEnd
