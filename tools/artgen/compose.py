"""Composite layers into one SVG (multiplying tinted layers) and rasterise, to check the art."""
import subprocess, re, sys


def strip(svg):
    svg = re.sub(r'<\?xml[^>]*>', '', svg)
    m = re.search(r'<svg[^>]*>(.*)</svg>', svg, re.S)
    return m.group(1)


def tint_filter(fid, rgb):
    r, g, b = rgb[:3]
    return (f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
            f'values="{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 1 0"/></filter>')


def compose(layers, w=600, h=1100, bg='#fdf6ee', vb=None, extra=''):
    """layers: list of (svg_text, rgb or None)."""
    defs, body = [], []
    for i, (svg, rgb) in enumerate(layers):
        inner = strip(svg)
        if rgb is not None and tuple(rgb[:3]) != (1, 1, 1):
            fid = f'tint{i}'
            defs.append(tint_filter(fid, rgb))
            body.append(f'<g filter="url(#{fid})">{inner}</g>')
        else:
            body.append(f'<g>{inner}</g>')
    vb = vb or f'0 0 {w} {h}'
    bgr = f'<rect x="-5000" y="-5000" width="20000" height="20000" fill="{bg}"/>' if bg else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{vb}" width="{w}" height="{h}">'
            f'<defs>{"".join(defs)}</defs>{bgr}{"".join(body)}{extra}</svg>')


def render(svg, out, width=None):
    args = ['rsvg-convert', '-o', out]
    if width:
        args += ['-w', str(width)]
    subprocess.run(args, input=svg.encode(), check=True)
