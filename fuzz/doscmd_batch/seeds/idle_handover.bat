echo handing over
tavconv.bat
