* Reference values of the recode statements run on recode_cases.dat (V1 columns 1-2, V2 3-4):
*   IF V1 EQ 9 THEN REJECT
*   R1=RECODE V1 (1-3)=1 (4,5)=2,ELSE=9
*   DUMMY R2-R4 USING V1 (1)(2)(3-5) ELSE 9
*   R5=COMBINE V1(2),V2(3)
*   R6=TABLE(V1,V2,COLS1,2,3,ROWS1(10,20,30),2(40,50,60))
*   SELECT(FROM=R7-R9,BY=V1)=V2
* RESULT is how the program ends: 1 case kept, 2 rejected, 5 SELECT index out of range.
* A value the program leaves unassigned is the missing marker 1500000000.
* Run: pspp recode_reference.sps (writes recode_reference.inc).
DATA LIST FILE='recode_cases.dat' FIXED /V1 1-2 V2 3-4.
COMPUTE RESULT = 1.
IF (NOT RANGE(V1, 1, 3)) RESULT = 5.
IF (V1 = 9) RESULT = 2.
RECODE V1 (1 THRU 3 = 1) (4, 5 = 2) (ELSE = 9) INTO R1.
COUNT R2 = V1 (1).
COUNT R3 = V1 (2).
COUNT R4 = V1 (3 THRU 5).
DO IF (R2 + R3 + R4 = 0).
  COMPUTE R2 = 9.
  COMPUTE R3 = 9.
  COMPUTE R4 = 9.
END IF.
COMPUTE R5 = V1 + 2 * V2.
COMPUTE R6 = 99.
IF (ANY(V1, 1, 2) AND ANY(V2, 1, 2, 3)) R6 = 30 * (V1 - 1) + 10 * V2.
IF (V1 = 1) R7 = V2.
IF (V1 = 2) R8 = V2.
IF (V1 = 3) R9 = V2.
RECODE R7 TO R9 (SYSMIS = 1500000000).
WRITE OUTFILE='recode_reference.inc'
  /'{' V1 (F2.0) ', ' V2 (F2.0) ', ' RESULT (F1.0) ', {' R1 (F2.0) ', ' R2 (F2.0) ', '
   R3 (F2.0) ', ' R4 (F2.0) ', ' R5 (F3.0) ', ' R6 (F3.0) ', ' R7 (F10.0) ', '
   R8 (F10.0) ', ' R9 (F10.0) '}},'.
EXECUTE.
