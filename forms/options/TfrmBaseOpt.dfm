inherited frmBaseOpt: TfrmBaseOpt
  Caption = 'frmBaseOpt'
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  inherited pgOption: TExtPageControl
    OnChange = pgOptionChange
    inherited tsOption2: TTabSheet
      object grpGenTime: TGroupBox
        Left = 8
        Top = 41
        Width = 220
        Height = 115
        Caption = '生成时间'
        TabOrder = 1
        object rdoRealTime: TKwRadioButton
          Left = 8
          Top = 16
          Width = 200
          Caption = '实时生成信息'
          Hint = '信息需要立即生成'
          TabOrder = 0
          OnClick = rdoQueueClick
        end
        object rdoQueue: TKwRadioButton
          Left = 8
          Top = 36
          Width = 200
          Caption = '放入工作队列'
          Hint = '排入工作队列等候运行'
          Checked = True
          TabOrder = 1
          OnClick = rdoQueueClick
        end
        object rdoExceptTime: TKwRadioButton
          Left = 8
          Top = 56
          Width = 200
          Caption = '在下列时间生成信息'
          Hint = '按设置时间生成报表'
          TabOrder = 2
          OnClick = rdoExceptTimeClick
        end
        object pnlTime: TPanel
          Left = 4
          Top = 76
          Width = 212
          Height = 34
          BevelOuter = bvNone
          Enabled = False
          TabOrder = 3
          object edDate: TMaskEdit
            Left = 2
            Top = 6
            Width = 70
            Hint = '[F2]日期快手'
            TabOrder = 0
            OnEnter = edDateEnter
            OnExit = edDateExit
          end
          object btnDate: TF2Button
            Left = 73
            Top = 6
            Width = 21
            Height = 21
            Hint = '日期快手'
            GlyphIndex = 9
            Gap = 1
            F2Control = edDate
          end
          object edHour: TKwSpinEdit
            Left = 96
            Top = 6
            Width = 30
            Hint = '时间: 时'
            MaxLength = 2
            MinValue = 0
            MaxValue = 23
            Value = 0
            TabOrder = 1
          end
          object lblHour: TLabel
            Left = 127
            Top = 10
            Caption = '时'
          end
          object edMin: TKwSpinEdit
            Left = 140
            Top = 6
            Width = 30
            Hint = '时间: 分'
            MaxLength = 2
            MinValue = 0
            MaxValue = 59
            Value = 0
            TabOrder = 2
          end
          object lblMin: TLabel
            Left = 171
            Top = 10
            Caption = '分'
          end
          object edSec: TKwSpinEdit
            Left = 182
            Top = 6
            Width = 26
            Hint = '时间: 秒'
            MaxLength = 2
            MinValue = 0
            MaxValue = 59
            Value = 0
            TabOrder = 3
          end
          object lblSec: TLabel
            Left = 209
            Top = 10
            Caption = '秒'
          end
        end
      end
      object chkNotify: TBitCheckBox
        Left = 10
        Top = 162
        Width = 96
        Caption = '完成后通知'
        TabOrder = 2
        OnClick = chkNotifyClick
      end
      object btnNotify: TGSpeedButton
        Left = 108
        Top = 156
        Width = 23
        Height = 23
        Hint = '选择需要通知的用户'
        GlyphIndex = 39
        Enabled = False
        OnClick = btnNotifyClick
      end
      object grpAlarm: TGroupBox
        Left = 236
        Top = 41
        Width = 100
        Height = 60
        Caption = '通知方式'
        Visible = False
        object chkAlarm: TBitCheckBox
          Left = 8
          Top = 16
          Caption = '显示讯息'
        end
        object chkKwPager: TBitCheckBox
          Left = 8
          Top = 36
          Caption = 'B.B.CALL'
        end
      end
    end
    object tsPeriodOption: TTabSheet
      PageControl = pgOption
      Caption = '周期性设置'
      TabVisible = False
      OnShow = tsPeriodOptionShow
      object lblPeriod1: TLabel
        Left = 8
        Top = 10
        Caption = '运行时间'
      end
      object sePeriodHour: TKwSpinEdit
        Left = 60
        Top = 6
        Width = 40
        Hint = '时间: 时'
        MaxLength = 2
        MinValue = 0
        MaxValue = 23
        Value = 0
        TabOrder = 0
        OnChange = PeriodFieldChange
        OnExit = sePeriodHourExit
      end
      object lblPeriodHour: TLabel
        Left = 102
        Top = 10
        Caption = '时'
      end
      object sePeriodMin: TKwSpinEdit
        Left = 116
        Top = 6
        Width = 40
        Hint = '时间: 分'
        MaxLength = 2
        MinValue = 0
        MaxValue = 59
        Value = 0
        TabOrder = 1
        OnChange = PeriodFieldChange
        OnExit = sePeriodHourExit
      end
      object lblPeriodMin: TLabel
        Left = 158
        Top = 10
        Caption = '分'
      end
      object gbCycleStyle: TGroupBox
        Left = 8
        Top = 32
        Width = 400
        Height = 100
        Caption = '循环模式'
        TabOrder = 2
        object rdoEveryday: TKwRadioButton
          Left = 8
          Top = 16
          Width = 90
          Caption = '每天'
          Checked = True
          TabOrder = 0
          OnClick = rdoEverydayClick
        end
        object rdoEveryWeek: TKwRadioButton
          Left = 8
          Top = 36
          Width = 90
          Caption = '每周'
          TabOrder = 1
          OnClick = rdoEveryWeekClick
        end
        object rdoEveryMonth: TKwRadioButton
          Left = 8
          Top = 56
          Width = 90
          Caption = '每月'
          TabOrder = 2
          OnClick = rdoEveryMonthClick
        end
        object rbEveryHour: TKwRadioButton
          Left = 8
          Top = 76
          Width = 90
          Caption = '每小时'
          TabOrder = 3
          OnClick = rbEveryHourClick
        end
        object pnDay: TPanel
          Left = 110
          Top = 13
          Width = 280
          Height = 30
          BevelOuter = bvNone
          TabOrder = 4
            object lblDay1: TLabel
              Left = 4
              Top = 8
              Caption = '每'
            end
            object meDay: TKwSpinEdit
              Left = 20
              Top = 4
              Width = 48
              MaxLength = 3
              MinValue = 1
              MaxValue = 999
              Value = 1
              TabOrder = 0
              OnChange = PeriodFieldChange
              OnExit = meDayExit
            end
            object lblDay2: TLabel
              Left = 72
              Top = 8
              Caption = '天'
            end
        end
        object pnWeek: TPanel
          Left = 110
          Top = 13
          Width = 280
          Height = 30
          BevelOuter = bvNone
          Visible = False
          TabOrder = 5
            object lblWeek1: TLabel
              Left = 4
              Top = 8
              Caption = ' 重复于每'
            end
            object meWeek: TKwSpinEdit
              Left = 60
              Top = 4
              Width = 40
              MaxLength = 2
              MinValue = 1
              MaxValue = 99
              Value = 1
              TabOrder = 0
              OnChange = PeriodFieldChange
              OnExit = meDayExit
            end
            object lblWeek2: TLabel
              Left = 104
              Top = 8
              Caption = '周的'
            end
            object cboDayofWeek: TComboBox
              Left = 132
              Top = 4
              Width = 80
              Style = csDropDownList
              Items.Strings = (
                '星期日'
                '星期一'
                '星期二'
                '星期三'
                '星期四'
                '星期五'
                '星期六')
              TabOrder = 1
              OnChange = PeriodFieldChange
            end
        end
        object pnMonth: TPanel
          Left = 110
          Top = 13
          Width = 285
          Height = 60
          BevelOuter = bvNone
          Visible = False
          TabOrder = 6
          object rdomonth_1: TKwRadioButton
            Left = 2
            Top = 6
            Width = 16
            Checked = True
            TabOrder = 0
            OnClick = rdomonth_1Click
          end
          object rdomonth_2: TKwRadioButton
            Left = 2
            Top = 34
            Width = 16
            TabOrder = 4
            OnClick = rdomonth_2Click
          end
            object lblMonth1: TLabel
              Left = 20
              Top = 8
              Caption = '每'
            end
            object meMonth_M1: TKwSpinEdit
              Left = 36
              Top = 4
              Width = 40
              MaxLength = 2
              MinValue = 1
              MaxValue = 99
              Value = 1
              TabOrder = 1
              OnChange = PeriodFieldChange
              OnExit = meDayExit
            end
            object lblMonth2: TLabel
              Left = 80
              Top = 8
              Caption = '个月的'
            end
            object meMonth_D: TKwSpinEdit
              Left = 120
              Top = 4
              Width = 40
              MaxLength = 2
              MinValue = 1
              MaxValue = 31
              Value = 1
              TabOrder = 2
              OnChange = PeriodFieldChange
              OnExit = meMonth_DExit
            end
            object lblMonth3: TLabel
              Left = 164
              Top = 8
              Caption = '日'
            end
            object lblMonth4: TLabel
              Left = 20
              Top = 36
              Caption = '每'
            end
            object meMonth_M2: TKwSpinEdit
              Left = 36
              Top = 32
              Width = 40
              MaxLength = 2
              MinValue = 1
              MaxValue = 99
              Value = 1
              TabOrder = 5
              OnChange = PeriodFieldChange
              OnExit = meDayExit
            end
            object lblMonth5: TLabel
              Left = 80
              Top = 36
              Caption = '个月的'
            end
            object cbo1Month_M2: TComboBox
              Left = 120
              Top = 32
              Width = 64
              Style = csDropDownList
              Items.Strings = (
                '第 1 个'
                '第 2 个'
                '第 3 个'
                '第 4 个'
                '最后')
              TabOrder = 6
              OnChange = PeriodFieldChange
            end
            object cbo2Month_M2: TComboBox
              Left = 188
              Top = 32
              Width = 80
              Style = csDropDownList
              Items.Strings = (
                '星期日'
                '星期一'
                '星期二'
                '星期三'
                '星期四'
                '星期五'
                '星期六')
              TabOrder = 7
              OnChange = PeriodFieldChange
            end
        end
        object pnEveryHour: TPanel
          Left = 103
          Top = 70
          Width = 280
          Height = 28
          BevelOuter = bvNone
          Visible = False
          TabOrder = 7
          object lblHour1: TLabel
            Left = 4
            Top = 8
            Caption = '每隔'
          end
          object edEveryHour: TEdit
            Left = 32
            Top = 4
            Width = 60
            MaxLength = 6
            Text = '1'
            TabOrder = 0
            OnChange = PeriodFieldChange
            OnExit = edEveryHourExit
            OnKeyPress = edEveryHourKeyPress
          end
          object lblHour2: TLabel
            Left = 96
            Top = 8
            Caption = '小时处理一次数据'
          end
        end
      end
      object gbCycleRang: TGroupBox
        Left = 8
        Top = 136
        Width = 400
        Height = 90
        Caption = '循环范围'
        TabOrder = 3
        object lblPeriod11: TLabel
          Left = 8
          Top = 20
          Caption = '开始日期'
        end
        object meStartDate: TMaskEdit
          Left = 60
          Top = 16
          Width = 80
          TabOrder = 0
          OnChange = PeriodFieldChange
        end
        object btnStartDate: TF2Button
          Left = 141
          Top = 16
          Width = 21
          Height = 21
          Hint = '日期快手'
          GlyphIndex = 9
          Gap = 1
          F2Control = meStartDate
        end
        object rbCycleRang_1: TKwRadioButton
          Left = 190
          Top = 14
          Width = 120
          Caption = '没有退出日期'
          Checked = True
          TabOrder = 1
          OnClick = rbCycleRang_1Click
        end
        object rbCycleRang_2: TKwRadioButton
          Left = 190
          Top = 38
          Width = 60
          Caption = '在反复'
          TabOrder = 2
          OnClick = rbCycleRang_2Click
        end
        object meCycleRang_2: TKwSpinEdit
          Left = 252
          Top = 36
          Width = 48
          MaxLength = 3
          MinValue = 1
          MaxValue = 999
          Value = 1
          TabOrder = 3
          OnChange = meCycleRang_2Change
          OnExit = meDayExit
        end
        object lblCycleRang2: TLabel
          Left = 304
          Top = 40
          Caption = '次后退出'
        end
        object rbCycleRang_3: TKwRadioButton
          Left = 190
          Top = 62
          Width = 80
          Caption = '退出日期'
          TabOrder = 4
          OnClick = rbCycleRang_3Click
        end
        object meEndDate: TMaskEdit
          Left = 272
          Top = 60
          Width = 80
          TabOrder = 5
          OnChange = meEndDateChange
          OnExit = meEndDateExit
        end
        object btnEndDate: TF2Button
          Left = 353
          Top = 60
          Width = 21
          Height = 21
          Hint = '日期快手'
          GlyphIndex = 9
          Gap = 1
          F2Control = meEndDate
        end
      end
      object gbDynamicFields: TGroupBox
        Left = 8
        Top = 230
        Width = 400
        Height = 132
        Caption = '变动字段'
        TabOrder = 4
        object lblDynCondition: TLabel
          Left = 8
          Top = 20
          Caption = '   条件:'
        end
        object cbocondition: TComboBox
          Left = 60
          Top = 16
          Width = 200
          Style = csDropDownList
          TabOrder = 0
          OnChange = cboconditionChange
        end
        object pnSp: TPanel
          Left = 4
          Top = 40
          Width = 392
          Height = 86
          BevelOuter = bvNone
          TabOrder = 1
            object spChangeDate_B: TBitCheckBox
              Left = 4
              Top = 0
              Width = 110
              Caption = '变动起始日期'
              OnClick = spChangeDate_BClick
            end
            object lblDay_Ba: TLabel
              Left = 8
              Top = 26
              Caption = '=预定运行日'
            end
            object seDay_B1: TKwSpinEdit
              Left = 82
              Top = 22
              Width = 44
              MaxLength = 3
              MinValue = -99
              MaxValue = 99
              Value = 0
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
              OnExit = seDay_B1Exit
            end
            object cboDay_B1: TComboBox
              Left = 130
              Top = 22
              Width = 44
              Style = csDropDownList
              Items.Strings = (
                '周'
                '月')
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
            end
            object cboDay_B2: TComboBox
              Left = 178
              Top = 22
              Width = 76
              Style = csDropDownList
              Items.Strings = (
                '加/减'
                '第一天'
                '最后一天')
              Enabled = False
              OnChange = cboDay_B2Change
              OnEnter = seDay_B1Enter
            end
            object seDay_B2: TKwSpinEdit
              Left = 258
              Top = 22
              Width = 50
              MaxLength = 4
              MinValue = -999
              MaxValue = 999
              Value = 0
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
              OnExit = seDay_B1Exit
            end
            object lblDay_Bb: TLabel
              Left = 312
              Top = 26
              Caption = '天'
            end
            object spChangeDate_E: TBitCheckBox
              Left = 4
              Top = 38
              Width = 110
              Caption = '变动截止日期'
              OnClick = spChangeDate_EClick
            end
            object lblDay_Ea: TLabel
              Left = 8
              Top = 64
              Caption = '=预定运行日'
            end
            object seDay_E1: TKwSpinEdit
              Left = 82
              Top = 60
              Width = 44
              MaxLength = 3
              MinValue = -99
              MaxValue = 99
              Value = 0
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
              OnExit = seDay_B1Exit
            end
            object cboDay_E1: TComboBox
              Left = 130
              Top = 60
              Width = 44
              Style = csDropDownList
              Items.Strings = (
                '周'
                '月')
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
            end
            object cboDay_E2: TComboBox
              Left = 178
              Top = 60
              Width = 76
              Style = csDropDownList
              Items.Strings = (
                '加/减'
                '第一天'
                '最后一天')
              Enabled = False
              OnChange = cboDay_E2Change
              OnEnter = seDay_B1Enter
            end
            object seDay_E2: TKwSpinEdit
              Left = 258
              Top = 60
              Width = 50
              MaxLength = 4
              MinValue = -999
              MaxValue = 999
              Value = 0
              Enabled = False
              OnChange = seDay_B1Change
              OnEnter = seDay_B1Enter
              OnExit = seDay_B1Exit
            end
            object lblDay_Eb: TLabel
              Left = 312
              Top = 64
              Caption = '天'
            end
        end
        object pnEdit: TPanel
          Left = 4
          Top = 40
          Width = 392
          Height = 86
          BevelOuter = bvNone
          Visible = False
          TabOrder = 2
            object edChangeDate: TBitCheckBox
              Left = 4
              Top = 0
              Width = 110
              Caption = '变动日期'
              OnClick = edChangeDateClick
            end
            object lblDaya: TLabel
              Left = 8
              Top = 26
              Caption = '=预定运行日'
            end
            object seDay1: TKwSpinEdit
              Left = 82
              Top = 22
              Width = 44
              MaxLength = 3
              MinValue = -99
              MaxValue = 99
              Value = 0
              Enabled = False
              OnChange = seDay1Change
              OnEnter = seDay1Enter
              OnExit = seDay_B1Exit
            end
            object cboDay1: TComboBox
              Left = 130
              Top = 22
              Width = 44
              Style = csDropDownList
              Items.Strings = (
                '周'
                '月')
              Enabled = False
              OnChange = seDay1Change
              OnEnter = seDay1Enter
            end
            object cboDay2: TComboBox
              Left = 178
              Top = 22
              Width = 76
              Style = csDropDownList
              Items.Strings = (
                '加/减'
                '第一天'
                '最后一天')
              Enabled = False
              OnChange = cboDay2Change
              OnEnter = seDay1Enter
            end
            object seDay2: TKwSpinEdit
              Left = 258
              Top = 22
              Width = 50
              MaxLength = 4
              MinValue = -999
              MaxValue = 999
              Value = 0
              Enabled = False
              OnChange = seDay1Change
              OnEnter = seDay1Enter
              OnExit = seDay_B1Exit
            end
            object lblDayb: TLabel
              Left = 312
              Top = 26
              Caption = '天'
            end
        end
      end
      object gbPreview: TGroupBox
        Left = 414
        Top = 32
        Width = 116
        Height = 318
        Caption = '运行预览'
        TabOrder = 5
        object lblPreview: TLabel
          Left = 4
          Top = 16
          Width = 108
          Height = 296
          AutoSize = False
          ShowAccelChar = False
          WordWrap = True
        end
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      OnClick = btnOkClick
    end
    inherited btnCancel: TBitBtn
      OnClick = btnCancelClick
    end
    object btnSpd: TSpeedButton
      Left = 240
      Top = 9
      Width = 13
      Height = 25
      Caption = '▼'
      OnClick = btnSpdClick
    end
    object btnOK01: TBitBtn
      Left = 0
      Top = 9
      Width = 90
      Height = 25
      Caption = '确定'
      Visible = False
      TabOrder = 2
    end
    object btnOK02: TBitBtn
      Left = 0
      Top = 9
      Width = 90
      Height = 25
      Caption = '确定'
      Visible = False
      TabOrder = 3
      OnClick = btnOkClick
    end
    object btnPeriod: TSpeedButton
      Left = 8
      Top = 9
      Width = 80
      Height = 25
      AllowAllUp = True
      GroupIndex = 2
      Caption = '周期性'
      Hint = '周期性工作设置'
      OnClick = btnPeriodClick
    end
  end
  object pmOKExit: TPopupMenu
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      OnClick = miOKExitClick
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      OnClick = miOKNoExitClick
    end
  end
end
