import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { BarsMark } from './BarsMark';
import { BrandMark } from './BrandMark';
import { LoadingMark } from './LoadingMark';
import { markColors } from './markColors';
import { RaceSummit } from './RaceSummit';

const colourOf = (el: Element | null | undefined, prop: 'fill' | 'stroke') => (el as SVGElement | null)?.style[prop];

describe('brand marks', () => {
  it.each([
    [32, 9],
    [56, 9],
    [31, 4],
    [18, 4],
  ])('draws the logo at %i px with %i shapes', (size, shapes) => {
    const { container } = render(<BrandMark size={size} />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe(String(size));
    expect(svg.querySelectorAll('path, circle')).toHaveLength(shapes);
    expect(svg.getAttribute('aria-hidden')).toBe('true');
  });

  it('labels a titled mark as an image', () => {
    render(<BrandMark size={56} title="Paceloom" />);
    expect(screen.getByRole('img', { name: 'Paceloom' }).getAttribute('viewBox')).toBe('0 0 64 64');
  });

  it('draws 14 bars and 3 caps, all in theme colours', () => {
    const { container } = render(<BarsMark title="Weeks" />);
    const fills = [...container.querySelectorAll('rect')].map((r) => colourOf(r, 'fill'));
    expect(fills.filter((f) => f !== markColors.cap)).toHaveLength(14);
    expect(fills.filter((f) => f === markColors.cap)).toHaveLength(3);
  });

  it('uses only theme variables for colour', () => {
    const { container } = render(
      <>
        <BrandMark size={40} />
        <BrandMark size={20} />
        <BarsMark />
        <RaceSummit priority="A" />
      </>,
    );
    for (const el of container.querySelectorAll<SVGElement>('path, circle, rect')) {
      for (const colour of [el.style.fill, el.style.stroke]) expect(colour).toMatch(/^(var\(--[a-z0-9-]+\)|none|)$/);
    }
  });
});

describe('LoadingMark', () => {
  it('stacks the brand and bars marks in a labelled box of its size', () => {
    render(<LoadingMark size={72} label="Loading" />);
    const box = screen.getByRole('img', { name: 'Loading' });
    expect(box.className).toBe('mark-transition');
    expect(box.style.width).toBe('72px');
    expect([...box.querySelectorAll('svg')].map((svg) => svg.getAttribute('class'))).toEqual(['mark-b', 'mark-c']);
  });

  it('takes the syncing pace as a modifier and hides itself without a label', () => {
    const { container } = render(<LoadingMark size={18} className="mark-syncing" />);
    const box = container.firstElementChild!;
    expect(box.className).toBe('mark-transition mark-syncing');
    expect(box.getAttribute('aria-hidden')).toBe('true');
  });
});

describe('RaceSummit', () => {
  it.each([
    ['A', false, 15, 13, markColors.goal, markColors.goal, null, true],
    ['A', true, 15, 13, 'none', markColors.line, '2 1.6', false],
    ['B', false, 15, 13, 'none', markColors.next, null, false],
    ['B', true, 15, 13, 'none', markColors.line, '2 1.6', false],
    ['C', false, 11, 10, 'none', markColors.line, null, false],
    ['C', true, 11, 10, 'none', markColors.line, '2 1.6', false],
  ] as const)('draws a %s race (tentative %s)', (priority, tentative, width, height, fill, stroke, dashes, capped) => {
    const { container } = render(<RaceSummit priority={priority} tentative={tentative} />);
    const svg = container.querySelector('svg.race-summit')!;
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual([String(width), String(height)]);
    const [triangle, cap] = svg.querySelectorAll('path');
    expect(colourOf(triangle, 'fill')).toBe(fill);
    expect(colourOf(triangle, 'stroke')).toBe(stroke);
    expect(triangle.getAttribute('stroke-dasharray')).toBe(dashes);
    expect(cap !== undefined).toBe(capped);
  });
});
