@echo off
OV /RELOAD %1 %2
if exist %ORVANE%\OV_TMP.BAT %ORVANE%\OV_TMP.BAT
