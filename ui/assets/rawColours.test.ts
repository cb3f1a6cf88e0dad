// Every colour on the page is a theme variable: a raw colour anywhere else would ignore the theme. The only
// raw colours allowed are the theme blocks of firstFrame.css (the rules whose selector names data-theme).
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const uiDir = fileURLToPath(new URL('..', import.meta.url));
const themeSheet = join(uiDir, 'assets', 'firstFrame.css');

// The CSS named colours; "transparent" and "currentColor" name no colour of their own and stay allowed.
const namedColours = `aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown
  burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod
  darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon
  darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue dimgray dimgrey
  dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray green greenyellow grey
  honeydew hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral
  lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue
  lightslategray lightslategrey lightsteelblue lightyellow lime limegreen linen magenta maroon mediumaquamarine
  mediumblue mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise
  mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered
  orchid palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum powderblue purple
  rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue
  slateblue slategray slategrey snow springgreen steelblue tan teal thistle tomato turquoise violet wheat white
  whitesmoke yellow yellowgreen`
  .trim()
  .split(/\s+/)
  .join('|');

const colourFunction = /\b(?:rgba?|hsla?|hwb|lab|lch|oklab|oklch|color)\(/i;
// A named colour as a whole word: "--data-green" and "green-ish" class names are not colours.
const namedInCss = new RegExp(`(?<![-\\w])(?:${namedColours})(?![-\\w])`, 'i');
const hexInCss = /#[0-9a-f]{3,8}(?![-\w])/i;

// In scripts a colour is a text: a hex colour opens a string or a value, and a named one is the whole value
// of a colour property or attribute, or the fallback of a variable.
const hexInScript = /["'`(\s,:]#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})(?![-\w])/i;
const colourProperty =
  'fill|stroke|color|background|backgroundColor|borderColor|outlineColor|stopColor|floodColor|lightingColor|caretColor';
const namedInScript = new RegExp(
  `(?:\\b(?:${colourProperty})\\s*[:=]\\s*\\{?\\s*["'\`]\\s*(?:${namedColours})\\s*["'\`])|(?:var\\(--[\\w-]+\\s*,\\s*(?:${namedColours})\\b)`,
  'i',
);

/** The raw colours of a stylesheet's declarations, outside the theme blocks when `themeBlocksAllowed`. */
function rawColoursInCss(css: string, themeBlocksAllowed = false): string[] {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const found: string[] = [];
  // Innermost blocks are the rules' declarations; the text before each brace is its selector.
  for (const [, selector, body] of text.matchAll(/([^{}]*)\{([^{}]*)\}/g)) {
    if (themeBlocksAllowed && selector.includes('[data-theme')) continue;
    for (const declaration of body.split(';')) {
      const value = declaration.replace(/(["'])(?:(?!\1).)*\1/g, '');
      if (hexInCss.test(value) || colourFunction.test(value) || namedInCss.test(value)) {
        found.push(`${selector.trim()} { ${declaration.trim()} }`);
      }
    }
  }
  return found;
}

/** The lines of a script that hold a raw colour. */
function rawColoursInScript(source: string): string[] {
  return source
    .split('\n')
    .map((line, index) => ({ line, number: index + 1 }))
    .filter(({ line }) => hexInScript.test(line) || colourFunction.test(line) || namedInScript.test(line))
    .map(({ line, number }) => `${number}: ${line.trim()}`);
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    if (entry.name === 'node_modules' || entry.name === 'dist') return [];
    const path = join(dir, entry.name);
    return entry.isDirectory() ? sourceFiles(path) : [path];
  });
}

function declarationsOf(css: string, selector: string): string[] {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const rule = [...text.matchAll(/([^{}]*)\{([^{}]*)\}/g)].find(([, head]) => head.trim() === selector);
  if (!rule) throw new Error(`no rule ${selector}`);
  return rule[2]
    .split(';')
    .map((declaration) => declaration.trim())
    .filter(Boolean);
}

describe('raw colours', () => {
  it.each([
    ['a { color: #fff }', 1],
    ['a { border: 1px solid #1F2932 }', 1],
    ['a { fill: rgb(1, 2, 3); stroke: hsl(0 0% 0%) }', 2],
    ['a { background: White }', 1],
    ['a { outline: 2px solid var(--accent, red) }', 1],
    ['@media print { .x { color: black } }', 1],
    ['a { color: var(--data-green); background: transparent; border-color: currentColor }', 0],
    ['a { font-family: "Snow White", sans-serif }', 0],
    ['#root { color: var(--text-primary) }', 0],
    ['.tan-row { color: var(--text-primary) }', 0],
  ])('a stylesheet %j holds %i raw colours', (css, count) => {
    expect(rawColoursInCss(css)).toHaveLength(count);
  });

  it.each([
    ['<circle fill="#fff" />', 1],
    ["style={{ stroke: 'rgba(0,0,0,.2)' }}", 1],
    ['<rect fill="white" />', 1],
    ["const s = { backgroundColor: 'black' };", 1],
    ["<path stroke={'var(--x, red)'} />", 1],
    ['<rect fill="var(--accent)" stroke="currentColor" />', 0],
    ['<a href="#top">Up</a>', 0],
    ["const text = 'A white line marks the goal';", 0],
    ["const phase = { tone: 'green' };", 0],
  ])('a script line %j holds %i raw colours', (line, count) => {
    expect(rawColoursInScript(line)).toHaveLength(count);
  });

  it('appear in no stylesheet outside the theme blocks, nor in any page script but the tests', () => {
    const offences = sourceFiles(uiDir).flatMap((path) => {
      const name = relative(uiDir, path);
      const text = readFileSync(path, 'utf8');
      if (name.endsWith('.css')) {
        return rawColoursInCss(text, path === themeSheet).map((rule) => `${name}: ${rule}`);
      }
      if (/\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name)) {
        return rawColoursInScript(text).map((line) => `${name}:${line}`);
      }
      return [];
    });
    expect(offences).toEqual([]);
  });

  it('the system theme under a light preference uses exactly the light set', () => {
    const css = readFileSync(themeSheet, 'utf8');
    expect(declarationsOf(css, ":root[data-theme='system']")).toEqual(
      declarationsOf(css, ":root[data-theme='light']"),
    );
  });
});

describe('form controls', () => {
  const css = readFileSync(join(uiDir, 'assets', 'styles.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
  // The declarations of every top-level rule one of whose selectors passes `test`, as property → value.
  const stylesOf = (test: (selector: string) => boolean) => {
    const found = new Map<string, string>();
    for (const [, head, body] of css.matchAll(/([^{}]*)\{([^{}]*)\}/g)) {
      if (!head.split(/,(?![^(]*\))/).some((selector) => test(selector.trim()))) continue;
      for (const declaration of body.split(';')) {
        const at = declaration.indexOf(':');
        if (at > 0) found.set(declaration.slice(0, at).trim(), declaration.slice(at + 1).trim());
      }
    }
    return found;
  };
  const themed = (value: string | undefined) => /^var\(--[\w-]+\)$/.test(value ?? '');

  // WebKit draws each of these in its own greys unless the sheet says otherwise, whatever the theme.
  it.each([
    ['a list (select)', (s: string) => s === 'select', ['color', 'background']],
    ['a placeholder', (s: string) => s === '::placeholder', ['color']],
    ['a disabled field or list', (s: string) => /:disabled$/.test(s) && /select/.test(s), ['color', 'background-color']],
    ['a disabled button', (s: string) => s === 'button:disabled', ['color']],
  ] as const)('%s takes its colours from the theme', (_, test, properties) => {
    const styles = stylesOf(test);
    for (const property of properties) expect([property, themed(styles.get(property))]).toEqual([property, true]);
  });

  it('draws a list without the engine\'s own face, with an arrow in a theme colour', () => {
    const select = stylesOf((s) => s === 'select');
    expect(select.get('appearance')).toBe('none');
    const arrow = select.get('background-image') ?? '';
    expect(arrow).toMatch(/var\(--text-secondary\)/);
    expect(rawColoursInCss(`select { background-image: ${arrow} }`)).toEqual([]);
  });

  it('gives a placeholder full opacity, so its contrast is that of secondary text', () => {
    expect(stylesOf((s) => s === '::placeholder').get('opacity')).toBe('1');
  });
});
