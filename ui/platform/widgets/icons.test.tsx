import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { describe, expect, it } from 'vitest';
import { CalendarIcon } from './CalendarIcon';
import { SeverityIcon } from './SeverityIcon';

function svgOf(element: ReactElement): SVGSVGElement {
  return render(element).container.querySelector('svg') as SVGSVGElement;
}

const attributes = (element: Element | null, names: string[]) => names.map((name) => element?.getAttribute(name));

describe('SeverityIcon', () => {
  it.each([
    ['info', 'var(--text-secondary)', 'circle', ['r', 'stroke-width'], ['6.6', '1.4']],
    ['warning', 'var(--warning)', 'polygon', ['points', 'stroke-linejoin'], ['8,1.8 14.6,13.6 1.4,13.6', 'round']],
    [
      'critical',
      'var(--critical)',
      'polygon',
      ['points', 'fill'],
      ['5.3,1.5 10.7,1.5 14.5,5.3 14.5,10.7 10.7,14.5 5.3,14.5 1.5,10.7 1.5,5.3', 'currentColor'],
    ],
  ] as const)('%s draws its outline in %s', (severity, colour, outline, names, values) => {
    const svg = svgOf(<SeverityIcon severity={severity} />);
    expect(attributes(svg, ['class', 'width', 'viewBox', 'aria-hidden'])).toEqual(['icon', '13', '0 0 16 16', 'true']);
    expect(svg.getAttribute('style')).toContain(`color: ${colour}`);
    expect(attributes(svg.querySelector(outline), [...names])).toEqual(values);
  });

  it.each([
    ['info', ['8', '7.2', '8', '11.4']],
    ['warning', ['8', '6.2', '8', '9.6']],
    ['critical', ['4.8', '8', '11.2', '8']],
  ] as const)('%s has its stroke, with round ends', (severity, ends) => {
    const line = svgOf(<SeverityIcon severity={severity} size={20} />).querySelector('line');
    expect(attributes(line, ['x1', 'y1', 'x2', 'y2', 'stroke-linecap'])).toEqual([...ends, 'round']);
  });

  it('draws the critical bar in the surface colour', () => {
    const bar = svgOf(<SeverityIcon severity="critical" />).querySelector('line');
    expect(bar?.getAttribute('style')).toContain('stroke: var(--surface-1)');
  });
});

describe('CalendarIcon', () => {
  it('draws a rounded page with a header line and two rings in the text colour', () => {
    const svg = svgOf(<CalendarIcon />);
    expect(attributes(svg, ['width', 'viewBox', 'stroke', 'stroke-width'])).toEqual([
      '15',
      '0 0 16 16',
      'currentColor',
      '1.3',
    ]);
    expect(attributes(svg.querySelector('rect'), ['x', 'y', 'width', 'height', 'rx'])).toEqual([
      '1.8',
      '3',
      '12.4',
      '11',
      '1.6',
    ]);
    expect([...svg.querySelectorAll('line')].map((line) => attributes(line, ['x1', 'y1', 'x2', 'y2']))).toEqual([
      ['1.8', '6.4', '14.2', '6.4'],
      ['5', '1.4', '5', '4.2'],
      ['11', '1.4', '11', '4.2'],
    ]);
  });
});
