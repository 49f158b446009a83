<HTML>
<HEAD>
<TITLE>Quillmart Technical Support</TITLE>
</HEAD>
<BODY BGCOLOR="#FFFFFF">
<H2>Quillmart Technical Support</H2>
~if UnsavedFile=True
<P>Your page has not been saved yet. Its text was sent to Quillmart technical support as an unsaved page.</P>
~elseif HtmlFileUploaded
<P>The page <B><!!HtmlFileUploaded></B> was sent to Quillmart technical support.</P>
~endif
~if HtmlFilename=True
<P>Your merchant information and settings were sent with it.</P>
~endif
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>Merchant ID</TD><TD><!!MerchantID></TD></TR>
<TR><TD>Processing URL</TD><TD><!!ProcessingURL></TD></TR>
<TR><TD>Site Directory</TD><TD><!!SiteDirectory></TD></TR>
<TR><TD>Server path</TD><TD><!!ServerPath></TD></TR>
<TR><TD>Cart program</TD><TD><!!SERVER_PATH>cgi-bin/shopping.pl</TD></TR>
<TR><TD>Secure cart program</TD><TD><!!SECURE_SERVER_PATH>cgi-bin/shopping.pl</TD></TR>
<TR><TD>Same-server cart program</TD><TD><!!SAME_SERVER_PATH>cgi-bin/shopping.pl</TD></TR>
<TR><TD>Plug-in version</TD><TD><!!UtilityVersion></TD></TR>
<TR><TD>Program folder</TD><TD><!!ProgramPath></TD></TR>
~if CallingProgram
<TR><TD>Editing program</TD><TD><!!CallingProgram></TD></TR>
~endif
~if ShoppingCartButtons
<TR><TD>Cart blocks in the page</TD><TD><!!ShoppingCartButtons></TD></TR>
~else
<TR><TD>Cart blocks in the page</TD><TD>none</TD></TR>
~endif
</TABLE>
<P>Please send an e-mail to technical support describing your problem and quoting your
merchant ID <!!MerchantID>. We will look at the files you sent and answer you.</P>
</BODY>
</HTML>
