; Controller of the sample run: a FANUC-like three-axis mill control in
; millimetres, with the radius of the face mill in D01.
NAME(MAX20)=SAMPLE MILL
INITIAL PLANE=G17
RETURN LEVEL=G98
MEMORY D01= 5.0,0
MEMORY D02= 3.0,0
