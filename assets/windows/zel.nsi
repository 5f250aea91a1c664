; ZeL's installer for Windows, made by makensis (scripts/windows.sh):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DSTAGE=folder
;            -DICON=zel.ico -DREMOVE=remove.nsh -DOUTFILE=setup.exe zel.nsi
; STAGE holds the installed layout (cmake --install --component installer):
; bin\zel.exe with what it needs, share\zel\{zel.prm,sons}, the licences.
; REMOVE lists the uninstaller's removals of exactly those files and folders.
;
; A per-user install, without administrator rights, into the player's own
; programs folder (%LOCALAPPDATA%\Programs\ZeL); a Start-menu entry; the
; uninstaller listed in Windows' apps. The player's settings are not in the
; program folder: ZeL makes them in %APPDATA%\ZeL from share\zel\zel.prm on
; its first start, and the uninstaller leaves them there.
; A 64-bit installer, in Unicode (any path), for the 64-bit program: it runs
; wherever zel.exe does.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user
; A file that cannot be written (a ZeL still running, a folder without
; rights) is never skipped: the player may retry or cancel, and a silent
; install ends with a failure instead of claiming success.
AllowSkipFiles off

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZeL"
!define DESCRIPTION "ZeL, compagnon de jeu : décomptes, attaques et transports"

Name "ZeL"
Caption "Installation de ZeL ${VERSION}"
UninstallCaption "Désinstallation de ZeL"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ZeL"
; A new run installs where the last one did.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "ZeL ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1036 "ProductName" "ZeL"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ZeL"
VIAddVersionKey /LANG=1036 "CompanyName" "ZeL"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\zel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ZeL"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; A ZeL running from the folder holds its program file: nothing is replaced
; or removed under it. The player closes it and retries, or cancels (what a
; silent run does), and the folder stays as it was.
!macro WAIT_FOR_ZEL_CLOSED WHAT
  IfFileExists "$INSTDIR\bin\zel.exe" 0 zel_closed
  zel_try:
    ClearErrors
    FileOpen $0 "$INSTDIR\bin\zel.exe" a
    IfErrors 0 zel_free
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "ZeL est ouvert. Fermez-le, puis réessayez pour continuer ${WHAT}, ou annulez pour l'arrêter." \
      /SD IDCANCEL IDRETRY zel_try
    Abort
  zel_free:
    FileClose $0
  zel_closed:
!macroend

Section
  !insertmacro WAIT_FOR_ZEL_CLOSED "l'installation"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Started from the Start menu in its own folder, as from the zip.
  SetOutPath "$INSTDIR\bin"
  CreateShortCut "$SMPROGRAMS\ZeL.lnk" "$INSTDIR\bin\zel.exe" "" "$INSTDIR\bin\zel.exe" 0 \
    SW_SHOWNORMAL "" "${DESCRIPTION}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "ZeL"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\zel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "ZeL"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "${DESCRIPTION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as the apps list shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there and nothing else: a file the player
; added keeps its folder, and the settings in %APPDATA%\ZeL stay.
Section "Uninstall"
  !insertmacro WAIT_FOR_ZEL_CLOSED "la désinstallation"
  !include "${REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\ZeL.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
