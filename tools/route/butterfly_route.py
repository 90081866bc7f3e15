#!/usr/bin/env python3
# Writes the route of floor 055 (the butterfly's cavern) to standard output.
# She picks one of six roosts at random at the end of every rest, so the fight is written out
# glide by glide, each one looking where she is heading and acting on it.
import sys
CYCLES=52
WP={'TL':(96,96),'BL':(96,1216),'MT':(832,224),'MB':(832,1088),'TR':(1568,96),'BR':(1568,1216)}
T0=98
out=[]
def L(s): out.append(s)
def box(p,n,lo,hi,pad=6):
    (x0,y0),(x1,y1)=WP[p],WP[n]
    xs=[x0+(x1-x0)*f for f in (lo,hi)]; ys=[y0+(y1-y0)*f for f in (lo,hi)]
    return (int(min(xs))-pad,int(max(xs))+pad,int(min(ys))-pad,int(max(ys))+pad)
def cond(b): return 'bossx>=%d bossx<=%d bossy>=%d bossy<=%d'%b
LO,HI=0.29,0.41     # how far along her glide she is when the route looks (frame T+140, give or take)
for p in WP:
    for n in WP:
        if n==p: continue
        for m in WP:
            if m in (n,p): continue
            a=box(p,n,LO,HI); b=box(p,m,LO,HI)
            if not (a[1]<b[0] or b[1]<a[0] or a[3]<b[2] or b[3]<a[2]):
                if 'BR' in (n,m): raise SystemExit('overlap %s->%s %s->%s'%(p,n,p,m))
def post_fix():
    L('if col>=57'); L('mash x+left until col<=56 max 900'); L('- until vx=0 max 30'); L('end')
    L('if col<=55'); L('right until col>=56 max 60'); L('tap left'); L('- until vx=0 max 30'); L('end')
def fire_loop(start,end):
    # shots while she is in the shelf's line (their blasts burn what she sends), a refill when MP runs out
    for _ in range((end-start)//36+1):
        L('if frames<%d bosslife>0'%(end-30))
        post_fix()
        L('if mp<=2 col=56 vx=0'); L('tap up'); L('- until mp>=20 max 30'); L('end')
        L('if bossx>=1365 bossy>=1182'); L('mash x for 36'); L('end')
        L('if bossx<1365'); L('- for 12'); L('end')
        L('end')
def to_post():
    L('a+left until col<=61 row>=42 max 400')
    L('mash x+left until col<=56 max 900')
    L('- until vx=0 max 120')
def to_refuge():
    L('a+right until col>=63 max 400')
    for _ in range(3):
        L('if row>=42')
        L('right until x>=2000 max 200')
        L('- until vx=0 max 120')
        L('if x>=1998 x<=2070'); L('z+right for 16'); L('right until landed max 60'); L('end')
        L('end')
    L('a+right until col>=74 max 300'); L('- until vx=0 max 60')
for k in range(CYCLES):
    T=T0+500*k
    L('# her glide %d: picked at frame %d'%(k+1,T))
    # in the antechamber: watch her go, and step to its edge when she heads for the east roost
    L('if bosslife>0 x>=2300')
    L('- until frames>=%d max 700'%(T-12))
    for p in WP:
        px,py=WP[p]
        L('if bossx>=%d bossx<=%d bossy>=%d bossy<=%d'%(px-8,px+8,py-8,py+8))
        L('- until frames>=%d max 200'%(T+140))
        if p=='BR':
            L('end'); continue
        L('if '+cond(box(p,'BR',LO,HI)))
        L('left until x<=2105 max 300'); L('- until vx=0 max 30'); L('tap up'); L('- until mp>=20 max 30')
        L('end')
        L('end')
    L('end')
    L('if bosslife>0 x<=2140 x>=2000 row<=40')
    L('- until frames>=%d max 300'%(T+220))
    to_post()
    fire_loop(T+300,T+530)
    L('end')
    # on the shelf: she has rested at the east roost; stay while she stays, else back to the antechamber
    L('if bosslife>0 x<2000')
    L('- until frames>=%d max 700'%(T+30))
    L('if bossx>=1560 bossy>=1208')
    fire_loop(T+30,T+530)
    L('end')
    # she leaves: shots while she is still in line, then away
    for _ in range(4):
        L('if frames<%d bosslife>0 bossx>=1365 bossy>=1182'%(T+200))
        post_fix()
        L('if mp<=2 col=56 vx=0'); L('tap up'); L('- until mp>=20 max 30'); L('end')
        L('mash x for 24')
        L('end')
    L('end')
    L('if bosslife>0 x<2000 frames<%d'%(T+400))
    to_refuge()
    L('end')


HEAD = "# Floor 055: the butterfly's cavern. Written by tools/route/butterfly_route.py (run it again after\n# changing the floor: tools/route/butterfly_route.py > content/routes/055.route).\n# She glides to a roost picked at random every 500 frames. The route waits in the antechamber's far\n# end, out of her reach; when her glide heads for the east roost it takes MP at the antechamber's\n# cube, runs along the corridor to the shelf beside the roost and burns her there, its blasts\n# burning what she sends back; it stays while she stays and goes back when she leaves.\n# Of the seeds 1 to 24 this route beats her with 2, 4, 5, 6, 10, 11, 12, 13, 14, 15, 17, 18, 21, 22\n# and 23; with the others she catches Milte on the way or outlasts the clock. The shots at the\n# antechamber's wall after the refill only settle the full run's luck.\nstart 055 0\nseed 17\nplayer ライフポイント=1\nplayer マジックポイント=20\nplayer ブレイズショットLV=4\nplayer グラヴィティショットLV=1\nplayer マジカルショットLV=1\nplayer 所持コイン数=6\nplayer ホバーダッシュON=1\nplayer ブレイクパワーON=1\nplayer チェインリングON=1\nplayer ジャンプアップON=1\nplayer インパクトパワーON=1\nplayer エターナルキャンドルON=1\nplayer トゥルーアイON=1\nplayer クリエイトパワーON=1\nplayer エアダッシュON=1\nplayer ブラストパワーON=1\nplayer ブラストガードON=1\n- until shot=0 max 2\n# MP at the antechamber's cube, then back to its far end, where nothing of hers reaches\nleft until col<=66 max 200\n- until vx=0 max 30\ntap up\n- until mp>=20 max 100\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\ntap x\n- for 13\na+right until col>=74 max 200\n- until vx=0 max 60\n"
TAIL = '# she falls; when the cavern has settled, up the root ladder to the broken seal\n- until boss3 max 60\n- for 330\nif x>=2000\na+left until col<=61 row>=42 max 400\nend\nleft until col<=52 max 200\n- until vx=0 max 30\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nz for 16\n- until landed max 60\nright until col>=61 max 200\n- until vx=0 max 30\n- for 4\nup until scene=6 max 120\n'
sys.stdout.write(HEAD + '\n'.join(out) + '\n' + TAIL)
