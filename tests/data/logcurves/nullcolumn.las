~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD
 WRAP.   NO  : ONE LINE PER DEPTH STEP
 NULL.   -999.2500: NULL VALUE
~Curve information
 DEPT.M  : depth
 GR  .API : gamma
 RES .OHMM : resistivity
~A
 100.0  40  -999.25
 100.5  42  -999.25
 101.0  44  -999.2500
 101.5  46  -999.25
