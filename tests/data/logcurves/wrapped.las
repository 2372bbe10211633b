~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD
 WRAP.   YES : MULTIPLE LINES PER DEPTH STEP
 NULL.   -999.2500: NULL VALUE
~Curve information
 DEPT.M  : depth
 GR  .API : gamma
 RES .OHMM : resistivity
 SP  .MV : potential
~A
 100.0
  40  12.5
  -20
 100.5
  42  13.5
  -21
 101.0
  44  14.5
  -22
