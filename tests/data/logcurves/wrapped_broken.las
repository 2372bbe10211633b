~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD
 WRAP.   YES : MULTIPLE LINES PER DEPTH STEP
~Curve information
 DEPT.M  : depth
 GR  .API : gamma
 RES .OHMM : resistivity
~A
 100.0
  40  12.5
 100.5  42
  13.5
