import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { BarChart } from './BarChart';
import { GarminCredit } from './GarminCredit';
import { LineChart } from './LineChart';
import { Meter } from './Meter';
import { Tile } from './Tile';

const noNaN = (container: HTMLElement) => {
  for (const element of container.querySelectorAll('svg *')) {
    for (const attribute of element.getAttributeNames()) expect(element.getAttribute(attribute)).not.toMatch(/NaN|Infinity/);
  }
};

describe('LineChart', () => {
  it.each([
    ['no finite value', ['2024-01-01', '2024-01-02'], [null, NaN]],
    ['one value', ['2024-01-01'], [5]],
    ['no dates at all', [], []],
  ])('renders %s without throwing or writing NaN', (_, dates, values) => {
    const { container } = render(
      <LineChart title="Fitness" dates={dates} series={[{ id: 'a', label: 'A', color: 'var(--series-1)', values }]} band={{ lower: values, upper: values, label: 'Band' }} zeroFill={{ above: 'Fresh', below: 'Fatigued' }} />,
    );
    noNaN(container);
    fireEvent.pointerMove(container.querySelector('svg')!, { clientX: 40 });
    noNaN(container);
  });

  it('labels itself with title and insight, ends each series with its value, and shows a tooltip on hover', () => {
    const { container } = render(
      <LineChart
        title="Fitness and fatigue"
        insight="Fitness 50"
        period="week"
        dates={['2024-01-01', '2024-01-08', '2024-01-15']}
        series={[
          { id: 'f', label: 'Fitness', color: 'var(--series-1)', values: [40, 45, 50] },
          { id: 'a', label: 'Fatigue', short: 'Fat', color: 'var(--context)', values: [30, 70, 52], context: true },
        ]}
        markers={{ indices: [1, 2], color: 'var(--warning)', label: 'Marked', style: 'segments' }}
      />,
    );
    expect(screen.getByRole('img', { name: 'Fitness and fatigue: Fitness 50' })).toBeTruthy();
    expect([...container.querySelectorAll('.end-label, .context-label')].map((t) => t.textContent)).toEqual(['Fat 52', 'Fitness 50']);
    expect(container.querySelector('.legend')?.textContent).toContain('Marked (1 period)');
    fireEvent.pointerMove(container.querySelector('svg')!, { clientX: 384 });
    expect(container.querySelector('.tooltip-title')?.textContent).toBe('Week of 8 Jan 2024 · average');
    expect([...container.querySelectorAll('.tooltip-row')].map((r) => r.textContent)).toEqual([' Fitness 45', ' Fatigue 70', 'Marked']);
    fireEvent.pointerLeave(container.querySelector('svg')!);
    expect(container.querySelector('.tooltip')).toBeNull();
  });
});

describe('BarChart', () => {
  it('puts the whole value on the tallest bar and a per-week average in a monthly tooltip', () => {
    const { container } = render(
      <BarChart title="Running" unit="km" color="var(--series-1)" period="month" bars={[{ x: '2024-01-01', value: 41.26 }, { x: '2024-02-01', value: 12 }, { x: '2024-03-01', value: 0 }]} />,
    );
    expect(container.querySelector('.end-label')?.textContent).toBe('41');
    expect(container.querySelectorAll('svg path').length).toBe(2);
    fireEvent.pointerEnter(container.querySelectorAll('.hover-target')[0]);
    expect(container.querySelector('.tooltip-title')?.textContent).toBe('Jan 2024');
    expect(container.querySelector('.tooltip-row')?.textContent).toBe(' 41.3 km/week on average');
    noNaN(container);
  });

  it('draws no bars for none or all-zero values', () => {
    const { container } = render(<BarChart title="Empty" unit="km" color="var(--series-1)" bars={[{ x: '2024-01-01', value: 0 }]} />);
    expect(container.querySelectorAll('svg path').length).toBe(0);
    noNaN(container);
  });
});

describe('Meter', () => {
  it.each([
    ['over the scale', 150, 0, 'Weekly volume 150 %', 100, 0],
    ['with an extra part', 90, 60, 'Weekly volume 90 % · 150 % with cycling', (90 / 130) * 100, (40 / 130) * 100],
    ['an extra part of 0.5 or less adds nothing to the head', 80, 0.4, 'Weekly volume 80 %', (80 / 130) * 100, (0.4 / 130) * 100],
    ['below zero', -5, 0, 'Weekly volume −5 %', 0, 0],
  ])('%s', (_, pct, extraPct, head, fill, extra) => {
    const { container } = render(<Meter label="Weekly volume" pct={pct} extraPct={extraPct} extraLabel="with cycling" detail="40 km/week running" />);
    expect(container.querySelector('.meter-head')?.textContent).toBe(head);
    expect(parseFloat((container.querySelector('.meter-fill:not(.meter-extra)') as HTMLElement).style.width)).toBeCloseTo(fill);
    const extraPart = container.querySelector('.meter-extra') as HTMLElement | null;
    expect(extraPart ? parseFloat(extraPart.style.width) : 0).toBeCloseTo(extra);
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe(`Weekly volume: ${String(Math.round(pct)).replace('-', '−')} % of what a marathon needs`);
    expect(container.querySelector('.meter-target')?.getAttribute('title')).toBe('100 % = enough for the marathon');
    expect(container.querySelector('.meter-detail')?.textContent).toBe('40 km/week running');
  });
});

describe('Tile and credit', () => {
  it('writes label, value, unit and note', () => {
    const { container } = render(<Tile label="Running" value="42" unit="km/wk" note="avg of last 4 weeks" />);
    expect(container.querySelector('.tile')?.textContent).toBe('Running42 km/wkavg of last 4 weeks');
  });
  it('credits Garmin', () => {
    render(<GarminCredit what="Health data" />);
    expect(screen.getByTitle('Device data provided by Garmin Connect').textContent).toBe('Health data: Garmin Connect');
    render(<GarminCredit />);
    expect(screen.getByText('Data: Garmin Connect')).toBeTruthy();
  });
});
