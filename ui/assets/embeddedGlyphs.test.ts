// Every glyph the page draws comes from a face the page embeds. A glyph outside them is looked up among the
// machine's fonts while painting: slow, and drawn differently on every desktop. The faces are the @font-face
// rules the two stylesheets load (through their imports), and each of the three font stacks must hold every
// glyph, since any text may be set in any of them. The texts are the page's sources without their comments;
// tests, their fakes and fixtures, and the benchmarks draw nothing.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { transformWithEsbuild } from 'vite';
import { describe, expect, it } from 'vitest';

const uiDir = fileURLToPath(new URL('..', import.meta.url));
const sheets = [join(uiDir, 'assets', 'firstFrame.css'), join(uiDir, 'assets', 'styles.css')];
const stacks = ['--font-head', '--font-body', '--font-num'];

const withoutComments = (css: string) => css.replace(/\/\*[\s\S]*?\*\//g, '');

/** The code points of a unicode-range value ("U+0000-00FF, U+0131"), as [first, last] pairs. */
function rangesOf(value: string): [number, number][] {
  return value.split(',').map((part) => {
    const match = /^\s*U\+([0-9a-f]{1,6})(?:-([0-9a-f]{1,6}))?\s*$/i.exec(part);
    if (!match) throw new Error(`not a unicode range: ${part}`);
    const first = parseInt(match[1], 16);
    return [first, match[2] ? parseInt(match[2], 16) : first];
  });
}

interface Face {
  family: string;
  ranges: [number, number][];
}

/** The faces a sheet declares, its imports' faces included; a face without a unicode-range holds every glyph. */
function facesOf(path: string): Face[] {
  const css = withoutComments(readFileSync(path, 'utf8'));
  const imported = [...css.matchAll(/@import\s+['"]([^'"]+)['"]/g)].flatMap(([, target]) =>
    facesOf(target.startsWith('.') ? resolve(dirname(path), target) : join(uiDir, 'node_modules', target)),
  );
  const own = [...css.matchAll(/@font-face\s*\{([^}]*)\}/g)].map(([, body]) => {
    const family = /font-family:\s*['"]?([^;'"]+)/.exec(body)?.[1] ?? '';
    const range = /unicode-range:\s*([^;]+)/.exec(body)?.[1];
    return { family, ranges: range ? rangesOf(range) : [[0, 0x10ffff]] } as Face;
  });
  return [...imported, ...own];
}

/** The families a custom property of the theme names, in order. */
function stackOf(css: string, property: string): string[] {
  const value = new RegExp(`${property}:([^;]+);`).exec(withoutComments(css))?.[1];
  if (!value) throw new Error(`no ${property}`);
  return value.split(',').map((family) => family.trim().replace(/^['"]|['"]$/g, ''));
}

const aboveAscii = /[^\t\n\r\x20-\x7e]/gu;

/** The characters above ASCII in a page source, comments left out. */
async function glyphsOf(path: string): Promise<Set<string>> {
  const text = readFileSync(path, 'utf8');
  const code = path.endsWith('.md')
    ? text
    : path.endsWith('.css')
      ? withoutComments(text)
      : (await transformWithEsbuild(text, path, { charset: 'utf8', legalComments: 'none', sourcemap: false })).code;
  return new Set(code.match(aboveAscii));
}

const testOnly = /(\.test\.tsx?|vitest\.setup\.ts|\/fake\w*\.ts|Fixtures?\.ts)$|\/fixtures\//;

function pageSources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return ['node_modules', 'dist', 'bench'].includes(entry.name) ? [] : pageSources(path);
    return /\.(tsx?|css|md)$/.test(entry.name) && !testOnly.test(path) ? [path] : [];
  });
}

const covers = (ranges: [number, number][], char: string) =>
  ranges.some(([first, last]) => char.codePointAt(0)! >= first && char.codePointAt(0)! <= last);

describe('embedded glyphs', () => {
  const faces = sheets.flatMap(facesOf);
  const theme = readFileSync(sheets[0], 'utf8');
  // The code points every stack draws from a loaded face.
  const stackRanges = stacks.map((property) => {
    const families = stackOf(theme, property);
    return faces.filter((face) => families.includes(face.family)).flatMap((face) => face.ranges);
  });
  const drawnEverywhere = (char: string) => stackRanges.every((ranges) => covers(ranges, char));

  it.each([
    ['U+2192', [[0x2192, 0x2192]]],
    ['U+0000-00FF, U+2190-2311', [[0, 0xff], [0x2190, 0x2311]]],
    ['u+1f600-1F64F', [[0x1f600, 0x1f64f]]],
  ])('reads the unicode range %j', (value, ranges) => {
    expect(rangesOf(value)).toEqual(ranges);
  });

  it('finds the faces of every stack', () => {
    for (const ranges of stackRanges) expect(ranges.length).toBeGreaterThan(0);
  });

  it.each(['a', 'é', '·', '–', '…', '−', '→', '≈', '≤', '▲', '▼', '✓', '⚠', '₂', '⠿'])(
    'draws %s in every stack from an embedded face',
    (char) => {
      expect(drawnEverywhere(char)).toBe(true);
    },
  );

  it.each(['😀', '中', 'א'])('knows %s is in no embedded face', (char) => {
    expect(drawnEverywhere(char)).toBe(false);
  });

  it('holds every glyph the page’s texts use', async () => {
    // Only a source whose text, comments and all, holds a glyph outside the faces needs its comments taken out.
    const suspects = pageSources(uiDir).filter((path) =>
      (readFileSync(path, 'utf8').match(aboveAscii) ?? []).some((char) => !drawnEverywhere(char)),
    );
    const missing: string[] = [];
    for (const path of suspects) {
      for (const char of await glyphsOf(path)) {
        if (drawnEverywhere(char)) continue;
        missing.push(`${relative(uiDir, path)}: ${char} U+${char.codePointAt(0)!.toString(16).toUpperCase()}`);
      }
    }
    expect(missing).toEqual([]);
  });
});
