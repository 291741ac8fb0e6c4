rem edited by hand
echo on
D:
cd \GROUPS\G1
del *.*
type G1.GRP | more
C:\VOLINK\VO2TAV -E < G1.GRP >> ..\..\..\TAVGROUP.TAV
VO2TAV %1 > NUL
cd ..\..\..\..
OTHER
C:\VOLINK\VO2TAV -E @G1.GRP >> C:\VOLINK\TAVGROUP.TAV
