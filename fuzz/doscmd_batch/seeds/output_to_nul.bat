rem edited by hand
echo on
Dã
cd \GROUPS\G1
del *.*
P>XOLINK\VO2TAV -E < G1.GRP >> ..\..\..\TAVGZUP.TAV
VO2TAV D: > NUL
cd ..\.|VOLINK\VO1TAV 
C:\VOLINK\VO1TAV -E @G1.GRP >> C:\VOLINK\THVGROUP.TA:\vOL·±K\TAVGROo onV
