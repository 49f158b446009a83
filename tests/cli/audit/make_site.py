"""The audit's test site: one case of each finding and pages without any."""
import os

HOSTED = "http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID={merchant}&SiteDirectory=hilltop&{query}"
PAGE = "<HTML><HEAD><TITLE>{title}</TITLE></HEAD>\n<BODY>\n<H1>{title}</H1>\n{body}\n</BODY></HTML>\n"


def link(query, merchant="HT2041", image="images/ok.gif"):
    return '<A HREF="{}"><IMG SRC="{}" WIDTH=80 HEIGHT=60></A>'.format(HOSTED.format(merchant=merchant, query=query), image)


def up(name, text):
    """Picture paths of pages in subfolders lead back to the site's images folder."""
    return text.replace('SRC="images/', 'SRC="' + "../" * name.count("/") + "images/")


def write(site, name, body, title=None):
    path = os.path.join(site, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(PAGE.format(title=title or name, body=up(name, body)))


def make(site):
    os.makedirs(os.path.join(site, "images"))
    with open(os.path.join(site, "images", "ok.gif"), "wb") as f:
        f.write(b"GIF89a")
    for n in range(1, 21):  # clean pages: text only, or a good button
        body = "<P>About our shop, part {}.</P>".format(n)
        if n % 4 == 0:
            body += "\n" + link("itemID=C{0}&itemDescription=Card%20{0}&itemPrice=2.50".format(n))
        write(site, "about/page{:02d}.html".format(n), body)
    write(site, "index.html", "<P>Welcome</P>\n" + link("itemID=A1&itemDescription=Mug&itemPrice=10.00"))
    write(site, "prices/one.html", "<P>x</P>\n" + link("itemID=P1&itemDescription=Pen&itemPrice=5.00"))
    write(site, "prices/two.htm", "<P>y</P>\n\n" + link("itemID=P1&itemDescription=Pen&itemPrice=6.00"))
    write(site, "names/one.php", link("itemID=D1&itemDescription=Red%20Hat&itemPrice=3.00"))
    write(site, "names/two.asp", link("itemID=D1&itemDescription=Blue%20Hat&itemPrice=3.00"))
    write(site, "other-merchant.html", "<P>old account</P>\n" + link("itemID=O1&itemDescription=Old&itemPrice=1.00", merchant="OLD99"))
    write(site, "paypal.shtml", '<P>pay</P>\n<A HREF="https://www.paypal.com/xclick/business=shop@example.com&item_number=Y1&item_name=Yoyo&amount=4.00"><IMG SRC="images/ok.gif"></A>')
    write(site, "old-block.html", '<QuillmartShopCart IMAGE="images/ok.gif">\n<FORM METHOD=POST ACTION="http://www.quillmart.com/cgi-bin/shopping.pl">\n'
          '<INPUT TYPE=HIDDEN NAME="MerchantID" VALUE="HT2041">\n<INPUT TYPE=HIDDEN NAME="itemID" VALUE="B1">\n'
          '<INPUT TYPE=HIDDEN NAME="itemDescription" VALUE="Box">\n<INPUT TYPE=HIDDEN NAME="itemPrice" VALUE="7.00">\n'
          '<INPUT TYPE=IMAGE SRC="images/ok.gif">\n</FORM>\n</QuillmartShopCart>')
    write(site, "no-item.html", "<P>n</P>\n" + link("itemDescription=Nothing&itemPrice=1.00"))
    write(site, "bad-price.html", "<P>b</P>\n" + link("itemID=E1&itemDescription=Eraser&itemPrice=1,50"))
    write(site, "long-link.html", link("itemID=L1&itemDescription=" + "Long%20" * 160 + "&itemPrice=1.00"))
    write(site, "escapes.html", '<A HREF="https://www.paypal.com/xclick/business=shop@example.com&item_number=Q1&item_name=Big0x22Hat&amount=8.00">Buy</A>')
    write(site, "dead-form.html", '<P>form</P>\n<FORM ACTION="#" METHOD=POST>\n<INPUT TYPE=HIDDEN NAME="cmd" VALUE="_cart">\n<INPUT TYPE=HIDDEN NAME="business" VALUE="shop@example.com">\n'
          '<INPUT TYPE=HIDDEN NAME="item_number" VALUE="F1">\n<INPUT TYPE=HIDDEN NAME="item_name" VALUE="Fan">\n'
          '<INPUT TYPE=HIDDEN NAME="amount" VALUE="9.00">\n<INPUT TYPE=SUBMIT VALUE="Buy">\n</FORM>')
    write(site, "caught-form.html", '<SCRIPT SRC="cart.js"></SCRIPT>\n<FORM ACTION="#">\n<INPUT TYPE=HIDDEN NAME="cmd" VALUE="_cart">\n'
          '<INPUT TYPE=HIDDEN NAME="business" VALUE="shop@example.com">\n<INPUT TYPE=HIDDEN NAME="item_number" VALUE="F2">\n'
          '<INPUT TYPE=HIDDEN NAME="amount" VALUE="9.00">\n</FORM>')
    write(site, "commented.html", "<P>c</P>\n<!-- retired:\n" + link("itemID=Z1&itemDescription=Gone&itemPrice=1.00") + "\n-->\n<P>end</P>")
    write(site, "missing-image.cfm", "<P>m</P>\n" + link("itemID=M1&itemDescription=Map&itemPrice=2.00", image="images/gone.gif"))
    write(site, "commented-other.html", "<P>c</P>\n" + link("itemID=A1&itemDescription=Mug&itemPrice=10.00") +
          "\n<!-- last year's account:\n" + link("itemID=A1&itemDescription=Mug&itemPrice=9.00", merchant="OLD99") + "\n-->")
    write(site, "twocheckout.html", '<FORM ACTION="https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c" METHOD=POST>\n'
          '<INPUT TYPE=HIDDEN NAME="sid" VALUE="90210">\n<INPUT TYPE=HIDDEN NAME="product_id" VALUE="K1">\n'
          '<INPUT TYPE=HIDDEN NAME="li_0_name" VALUE="Kite">\n<INPUT TYPE=HIDDEN NAME="li_0_price" VALUE="12.00">\n'
          '<INPUT TYPE=IMAGE SRC="images/ok.gif">\n</FORM>')
    write(site, "nochex.html", '<P>n</P>\n<A HREF="https://www.nochex.com/nochex.dll/checkout?email=shop@example.com&itemID=N1'
          '&description=Nut&amount=1.00"><IMG SRC="images/ok.gif"></A>')
    write(site, "markers.html", "<P>s</P>\n<QM-SELECTED>" + link("itemID=A1&itemDescription=Mug&itemPrice=10.00") + "<QM-SELECTED>")
    write(site, "notes.txt", link("itemID=T1&itemPrice=bad"))  # not a page: never read


if __name__ == "__main__":
    import sys
    make(sys.argv[1])
