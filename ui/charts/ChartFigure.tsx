import type { ReactNode } from 'react';
import type { FormulaValues } from '../methods/formulaFill';
import { MethodLink } from '../methods/MethodLink';
import type { TooltipAnchor } from './tooltipPlacement';
import { useTooltipLeft } from './useTooltipLeft';

export interface ChartCaption {
  title: string;
  method?: string;
  methodValues?: FormulaValues;
  subtitle?: ReactNode;
  insight?: ReactNode;
}

/** The frame every chart shares: title (opening its method card), insight, subtitle, then the plot. */
export function ChartFigure({ title, method, methodValues, subtitle, insight, children }: ChartCaption & { children: ReactNode }) {
  return (
    <figure className="chart">
      <figcaption>
        <div className="chart-title">
          {method ? (
            <MethodLink method={method} values={methodValues}>
              {title}
            </MethodLink>
          ) : (
            title
          )}
        </div>
        {insight !== undefined && insight !== '' && <div className="chart-insight">{insight}</div>}
        {subtitle !== undefined && subtitle !== '' && <div className="chart-subtitle">{subtitle}</div>}
      </figcaption>
      {children}
    </figure>
  );
}

export interface TooltipRow {
  key: string;
  content: ReactNode;
  className?: string;
}

export interface ChartTooltipProps {
  /** What the box describes; it sits `gap` px beside it, inside a plot `plotWidth` px wide. */
  anchor: TooltipAnchor;
  gap: number;
  plotWidth: number;
  top: number;
  title: ReactNode;
  rows: TooltipRow[];
}

export function ChartTooltip({ anchor, gap, plotWidth, top, title, rows }: ChartTooltipProps) {
  const { box, left } = useTooltipLeft(anchor, plotWidth, gap);
  return (
    <div ref={box} className="tooltip" style={{ left, top }}>
      <div className="tooltip-title">{title}</div>
      {rows.map((row) => (
        <div key={row.key} className={row.className ? `tooltip-row ${row.className}` : 'tooltip-row'}>
          {row.content}
        </div>
      ))}
    </div>
  );
}

/** The accessible text of a chart: its title, with the insight after a colon when there is one. */
export function chartLabel(title: string, insight?: ReactNode): string {
  return typeof insight === 'string' && insight !== '' ? `${title}: ${insight}` : title;
}
