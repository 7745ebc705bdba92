% MAX.CTL - main control file of the BBS (excerpt)

System Section
        Name            The Sysop's Cave
        SysOp           Ivan Petrov
        Task            1
        Path System     /var/max/
        Path Misc       /var/max/misc/
        Log File        /var/max/log/max.log
        MCP Pipe        /var/max/ipc/maxipc
End System Section

Matrix and EchoMail Section
        % our addresses: varno keeps these in line with SQUISH.CFG
        Address         2:5020/1234
        Address         2:5020/9999
        ;Address        9:999/999   (an old address, commented out)
        Nodelist Version 7
        FidoUser        /var/max/nodelist/fidouser.lst
        Message Show Ctl to SysOp
End Matrix and EchoMail Section
