import type { ReactNode } from 'react';

export interface BuildChartRowProps {
  label: ReactNode;
  right?: ReactNode;
  children?: ReactNode;
  className?: string;
}

/** One row of the build chart: a label cell, the plot and a right cell, aligned with every other row. */
export function BuildChartRow({ label, right, children, className }: BuildChartRowProps) {
  return (
    <div className={className ? `bt-row ${className}` : 'bt-row'}>
      <div className="bt-label">{label}</div>
      <div className="bt-plot">{children}</div>
      <div className="bt-right">{right}</div>
    </div>
  );
}
