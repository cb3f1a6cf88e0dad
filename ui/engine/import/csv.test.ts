import { describe, expect, it } from 'vitest';
import { parseCsv, parseCsvBool, parseCsvNumber } from './csv';

describe('parseCsv', () => {
  it.each([
    ['a quoted comma', 'id,name\n1,"Morning Run, easy"\n', [['id', 'name'], ['1', 'Morning Run, easy']]],
    ['doubled quotes', 'a\n"He said ""go"" twice"\n', [['a'], ['He said "go" twice']]],
    ['a quoted line break', 'a,b\n"two\nlines",x\n', [['a', 'b'], ['two\nlines', 'x']]],
    ['CR LF line ends', 'a,b\r\n1,2\r\n', [['a', 'b'], ['1', '2']]],
    ['lone CR line ends', 'a,b\r1,2', [['a', 'b'], ['1', '2']]],
    ['a trailing empty line', 'a\n1\n\n', [['a'], ['1']]],
    ['a blank row in between', 'a,b\n , \n1,2', [['a', 'b'], ['1', '2']]],
    ['a byte-order mark', '\uFEFFa,b\n1,2', [['a', 'b'], ['1', '2']]],
    ['a quote inside a field', 'a\nx"y,z"w\n', [['a'], ['xy,zw']]],
    ['an empty last field', 'a,b\n1,\n', [['a', 'b'], ['1', '']]],
  ])('reads %s', (_name, text, rows) => {
    expect(parseCsv(text)).toEqual(rows);
  });
});

describe('CSV fields', () => {
  it.each([
    [' 1,234.5 ', 1234.5],
    ['', null],
    ['  ', null],
    [undefined, null],
    ['abc', null],
    ['Infinity', null],
    ['-3', -3],
  ])('number %j → %j', (field, value) => {
    expect(parseCsvNumber(field)).toBe(value);
  });

  it.each([
    ['true', true], [' TRUE ', true], ['1', true], ['1.0', true], ['yes', true],
    ['false', false], ['0', false], ['', false], [undefined, false],
  ])('bool %j → %j', (field, value) => {
    expect(parseCsvBool(field)).toBe(value);
  });
});
