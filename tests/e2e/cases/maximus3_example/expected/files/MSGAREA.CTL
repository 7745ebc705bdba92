MsgArea N01
        Tag     NETMAIL
        Desc    Netmail
        ACS     Sysop
        Path    /var/max/msg/net
        Style   Squish Net Pvt
End MsgArea

MsgArea L01
        Tag     SYSOP_LOCAL
        Desc    Sysop's private corner
        ACS     Sysop/1
        Path    /var/max/msg/local
        Style   Squish Local Pub
End MsgArea

MsgArea E01
        Tag     SU.GENERAL
        Desc    General talk of the SU zone
        ACS     Normal
        Path    /var/max/msg/su_gen
        Style   Squish Echo Pub
        Renum Max 500
End MsgArea

MsgArea E02
        Tag     FIDOTEST
        Desc    Tests of software and links
        ACS     Normal
        Path    /var/max/msg/fidotest
        Style   Squish Echo Pub Pvt
        Renum Days 30
End MsgArea

MsgArea E03
        Tag     NET.SYSOP
        Desc    Sysops of the net, "official" business
        ACS     Worthy/A
        Path    /var/max/msg/net_sysop
        Style   Squish Echo Pub
        Origin  1:249/128 .
        STYLE QUOTE
End MsgArea

