èmkdir@echo off
VOLINK TAVGRÿ'OUP>>.TAV 72 01GE - .GRP
Tè@ecD:ho oVO2TAVff
VOLINK TAVGROWPÿÿÿÿÿÿÿ>>.èmkdir@echo o#f
VOLINK TAVGROUP>>.TAVÿÿÿü00GE - .GRP
T!@echo off
VOLINK TAVGROWP>>.doscmd.26391.o…V 71 0 