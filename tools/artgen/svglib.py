"""Small drawing helpers for the wardrobe generator: smooth closed shapes through points,
mirroring about the figure's centre line, rim cel shading and outlines that later shapes hide."""
import math
import re

W, H = 600, 1100
CX = 300
LINE = '#4a2820'      # warm dark outline, semi-transparent so it reads as a darker tone of any fill
LINE_OP = 0.80
LW = 3.5
BASE = '#f4f4f4'      # lit dyeable / skin value
SHADE = '#cdcdcd'     # shadow value (~80 %)
DEEP = '#a9a9a9'      # occasional deep fold


def fmt(v):
    s = f'{v:.1f}'
    return s[:-2] if s.endswith('.0') else s


def mirror_pts(pts):
    return [((2 * CX - p[0], p[1]) + tuple(p[2:])) for p in pts]


def sym(half):
    """half: points from the centre line down the left side back to the centre line.
    Returns the whole closed outline (left side, then the mirrored right side upwards)."""
    right = mirror_pts(half[1:-1])[::-1]
    return list(half) + right


def smooth(pts, closed=True, t=0.5):
    """Catmull-Rom through pts as cubic Beziers. A point with a third item 'c' is a corner."""
    n = len(pts)
    if n < 2:
        return ''
    def P(i):
        if closed:
            return pts[i % n]
        return pts[max(0, min(n - 1, i))]
    def corner(i):
        p = P(i)
        return len(p) > 2 and p[2] == 'c'
    d = [f'M{fmt(pts[0][0])} {fmt(pts[0][1])}']
    segs = n if closed else n - 1
    for i in range(segs):
        p0, p1, p2, p3 = P(i - 1), P(i), P(i + 1), P(i + 2)
        k1 = 0 if corner(i) else t / 3 * 2 / 2
        k2 = 0 if corner(i + 1) else t / 3 * 2 / 2
        c1 = (p1[0] + (p2[0] - p0[0]) * k1, p1[1] + (p2[1] - p0[1]) * k1)
        c2 = (p2[0] - (p3[0] - p1[0]) * k2, p2[1] - (p3[1] - p1[1]) * k2)
        d.append(f'C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}')
    if closed:
        d.append('Z')
    return ''.join(d)


def mirror_d(d):
    """Mirror an absolute M/L/C/Q/Z path about x = CX."""
    out = []
    tok = d.replace(',', ' ')
    import re
    parts = re.findall(r'[MLCQZAmlcqza]|-?\d*\.?\d+(?:e-?\d+)?', tok)
    i = 0
    cmd = None
    nums = []
    def flush():
        if cmd is None:
            return
        if cmd in 'Zz':
            out.append('Z')
            return
        if cmd == 'A':
            vals = nums
            res = []
            for j in range(0, len(vals), 7):
                rx, ry, rot, la, sw, x, y = vals[j:j + 7]
                res += [rx, ry, -rot, la, 1 - sw, 2 * CX - x, y]
            out.append('A' + ' '.join(fmt(v) for v in res))
            return
        res = []
        for j in range(0, len(nums), 2):
            res += [2 * CX - nums[j], nums[j + 1]]
        out.append(cmd + ' '.join(fmt(v) for v in res))
    for p in parts:
        if p.isalpha():
            flush()
            cmd = p
            nums = []
        else:
            nums.append(float(p))
    flush()
    return ''.join(out)


class Doc:
    """One SVG image on the figure's artboard (or an own artboard)."""
    def __init__(self, uid, w=W, h=H):
        self.uid = uid
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.transform = None   # set by place()
        self.line_scale = 1.0

    def place(self, transform, scale=1.0):
        """Draw the content through transform; line widths are divided by scale so that they
        keep the weight of the rest of the figure."""
        self.transform, self.line_scale = transform, scale

    def _content(self):
        s = '\n'.join(self.body)
        if self.transform:
            if self.line_scale != 1.0:
                s = re.sub(r'stroke-width="([0-9.]+)"',
                           lambda m: f'stroke-width="{fmt(float(m.group(1)) / self.line_scale)}"', s)
            s = f'<g transform="{self.transform}">\n{s}\n</g>'
        return s

    def nid(self, kind):
        self.n += 1
        return f'{self.uid}_{kind}{self.n}'

    def add(self, s):
        self.body.append(s)

    def svg(self):
        defs = f'<defs>{"".join(self.defs)}</defs>' if self.defs else ''
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {self.w} {self.h}" '
                f'width="{self.w}" height="{self.h}">\n{defs}\n' + self._content() + '\n</svg>\n')

    def inner(self):
        defs = f'<defs>{"".join(self.defs)}</defs>' if self.defs else ''
        return defs + self._content()

    # --- fills -------------------------------------------------------------------------
    def fill(self, d, color=BASE, op=None, extra=''):
        o = f' fill-opacity="{op}"' if op is not None else ''
        self.add(f'<path d="{d}" fill="{color}"{o}{extra}/>')

    def clip(self, d):
        cid = self.nid('c')
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return cid

    def shaded(self, d, dx=12, dy=9, base=BASE, shade=SHADE):
        """Two-tone cel fill: the lower-right rim (light from the upper left) in the shadow value."""
        cid = self.clip(d)
        self.add(f'<path d="{d}" fill="{shade}"/>')
        self.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{base}" '
                 f'transform="translate({-dx} {-dy})"/></g>')

    def in_clip(self, clip_d, inner_svg):
        cid = self.clip(clip_d)
        self.add(f'<g clip-path="url(#{cid})">{inner_svg}</g>')

    def highlight(self, d, dx=8, dy=7, op=0.45, color='#ffffff'):
        """Upper-left rim highlight, clipped to the shape."""
        cid = self.clip(d)
        mid = self.nid('m')
        self.defs.append(f'<mask id="{mid}"><rect width="{self.w}" height="{self.h}" fill="#fff"/>'
                         f'<path d="{d}" fill="#000" transform="translate({dx} {dy})"/></mask>')
        self.add(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{color}" fill-opacity="{op}" '
                 f'mask="url(#{mid})"/></g>')

    # --- lines ---------------------------------------------------------------------------
    def stroke(self, d, w=LW, color=LINE, op=LINE_OP, hide=None, cap='round', fill='none'):
        m = ''
        if hide:
            mid = self.nid('m')
            self.defs.append(f'<mask id="{mid}"><rect width="{self.w}" height="{self.h}" fill="#fff"/>'
                             + ''.join(_hide_path(h) for h in hide) + '</mask>')
            m = f' mask="url(#{mid})"'
        self.add(f'<g{m}><path d="{d}" fill="{fill}" stroke="{color}" stroke-opacity="{op}" '
                 f'stroke-width="{w}" stroke-linejoin="round" stroke-linecap="{cap}"/></g>')

    def outlines(self, shapes, w=LW):
        """Outline each shape in z order; a shape's line is hidden where a later shape covers it."""
        for i, d in enumerate(shapes):
            self.stroke(d, w=w, hide=shapes[i + 1:] or None)


def _hide_path(h):
    """A shape that hides line work: a path, or (path, gradient id) for one that fades."""
    if isinstance(h, tuple):
        d, grad = h
        return f'<path d="{d}" fill="{f"url(#{grad})" if grad else "#000"}"/>'
    return f'<path d="{h}" fill="#000"/>'


def circle_d(cx, cy, r):
    return (f'M{fmt(cx - r)} {fmt(cy)}A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx + r)} {fmt(cy)}'
            f'A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx - r)} {fmt(cy)}Z')


def ellipse_d(cx, cy, rx, ry):
    return (f'M{fmt(cx - rx)} {fmt(cy)}A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx + rx)} {fmt(cy)}'
            f'A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx - rx)} {fmt(cy)}Z')


def xform_d(d, s, tx, ty):
    """Scale an absolute M/L/C/Q/A/Z path by s, then move it by (tx, ty)."""
    out = []
    for cmd, args in re.findall(r'([MLCQZA])([^MLCQZA]*)', d.replace(',', ' ')):
        nums = [float(v) for v in re.findall(r'-?\d*\.?\d+(?:e-?\d+)?', args)]
        if cmd == 'Z':
            out.append('Z')
            continue
        res = []
        if cmd == 'A':
            for j in range(0, len(nums), 7):
                rx, ry, rot, la, sw, x, y = nums[j:j + 7]
                res += [rx * s, ry * s, rot, la, sw, x * s + tx, y * s + ty]
        else:
            for j in range(0, len(nums), 2):
                res += [nums[j] * s + tx, nums[j + 1] * s + ty]
        out.append(cmd + ' '.join(fmt(v) for v in res))
    return ''.join(out)
