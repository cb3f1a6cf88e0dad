import { describe, expect, it } from 'vitest';
import { numberWithin, readNumberText } from './numberText';

describe('readNumberText', () => {
  it.each([
    ['42', { kind: 'number', value: 42 }],
    [' 42.5 ', { kind: 'number', value: 42.5 }],
    ['.5', { kind: 'number', value: 0.5 }],
    ['7.', { kind: 'number', value: 7 }],
    ['-3', { kind: 'number', value: -3 }],
    ['', { kind: 'empty' }],
    ['   ', { kind: 'empty' }],
    ['abc', { kind: 'invalid' }],
    ['8O', { kind: 'invalid' }],
    ['1e5', { kind: 'invalid' }],
    ['0x10', { kind: 'invalid' }],
    ['Infinity', { kind: 'invalid' }],
    ['1,5', { kind: 'invalid' }],
    ['-', { kind: 'invalid' }],
    ['1 000', { kind: 'invalid' }],
  ])('%j', (text, read) => {
    expect(readNumberText(text)).toEqual(read);
  });
});

describe('numberWithin', () => {
  it.each([
    ['140', 140],
    ['230', 230],
    ['139', null],
    ['231', null],
    ['', null],
    ['abc', null],
  ])('%j in 140–230 is %s', (text, value) => {
    expect(numberWithin(text, 140, 230)).toBe(value);
  });
});
